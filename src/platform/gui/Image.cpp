#include "platform/gui/Image.h"

TImage::TImage(QWidget* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 105, 105);
}

void TImage::Paint() {
  Picture->Set_Transparent(FTransparent);
  Canvas->Draw(0, 0, *Picture);
}
