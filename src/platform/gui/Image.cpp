#include "platform/gui/Image.h"

TImage::TImage(QWidget* AOwner) : TGraphicControl(AOwner), Picture(new TBitmap), FPicture(Picture) {
  SetBounds(0, 0, 105, 105);
}

void TImage::Set_Transparent(bool Value) {
  if (Value == FTransparent)
    return;
  FTransparent = Value;
  Invalidate();
}

void TImage::Paint() {
  Picture->Set_Transparent(FTransparent);
  Canvas->Draw(0, 0, *Picture);
}
