#include "platform/gui/Label.h"

TLabel::TLabel(QWidget* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 13);
}

void TLabel::Set_Caption(const std::string& Value) {
  if (!Store_Changed(FCaption, Value))
    return;
  if (FAuto_Size)
    Adjust_Bounds();
  Invalidate();
}

void TLabel::Set_AutoSize(bool Value) {
  if (Store_Changed(FAuto_Size, Value) && FAuto_Size)
    Adjust_Bounds();
}

void TLabel::Adjust_Bounds() {
  Canvas->Font->Assign(*Font);
  const std::string Measured = FCaption.empty() ? std::string(" ") : FCaption;
  const int W = FCaption.empty() ? 0 : Canvas->TextWidth(Measured);
  SetBounds(Left(), Top(), W, Canvas->TextHeight(Measured));
}

void TLabel::Font_Changed() {
  if (FAuto_Size)
    Adjust_Bounds();
  Invalidate();
}

void TLabel::Paint() {
  Canvas->Font->Assign(*Font);
  if (!FTransparent) {
    Canvas->Brush->Set_Color(Color());
    Canvas->Brush->Set_Style(bsSolid);
    Canvas->FillRect(ClientRect());
  } else {
    Canvas->Brush->Set_Style(bsClear);
  }
  Canvas->TextOut(0, 0, FCaption);
}
