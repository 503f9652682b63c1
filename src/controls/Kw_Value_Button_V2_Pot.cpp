/*
 * Draws an open knob, a vertical scale with a slider, and keeps the geometry by which the value
 * button turns rows into values. Rows grow downwards, so the low end of the scale is at FOrg_Y and
 * the high end FScale_Length above it. Paint draws everything, while Move redraws during a drag
 * and relies on the slider corners and pen colour left by earlier drawing.
 */
#include "controls/Kw_Value_Button_V2.h"

using namespace Kw_Value_Button_V2;

TKw_Value_Pot_V1::TKw_Value_Pot_V1(QWidget* AOwner) : TKw_Panel_V1(AOwner) {
  Set_Icon_Visible(false);
  Set_Sizeable(false);
  Set_Movable(false);
}

TKw_Value_Pot_V1::~TKw_Value_Pot_V1() = default;

void TKw_Value_Pot_V1::Compute_Geometry() {
  const int32_t W = Width();
  Marge_Pot = W / 8;
  FOrg_X = W / 2;
  FOrg_Y = Height() - 2 * Marge_Pot;
  // A knob 24 wide and 100 high gets a margin of 3, its origin at row 94 and a length of 88. At a
  // height of 12 the length is 0, and Open_Pot gives up.
  FScale_Length = FOrg_Y - 2 * Marge_Pot;
}

void TKw_Value_Pot_V1::Draw_Scale() {
  const int32_t Quarter = Width() / 4;
  const int32_t Top_Row = FOrg_Y - FScale_Length - Marge_Pot;
  Canvas->Pen->Set_Width(1);
  Canvas->MoveTo(FOrg_X, FOrg_Y + Marge_Pot);
  Canvas->LineTo(FOrg_X, Top_Row);
  Canvas->MoveTo(FOrg_X - Quarter, FOrg_Y + Marge_Pot);
  Canvas->LineTo(FOrg_X + Quarter, FOrg_Y + Marge_Pot);
  Canvas->MoveTo(FOrg_X - Quarter, Top_Row - 1);
  Canvas->LineTo(FOrg_X + Quarter, Top_Row - 1);
}

void TKw_Value_Pot_V1::Draw_Slider(TColor Color) {
  const int32_t Third = (2 * Width()) / 6;
  ix_p1 = FOrg_X - Third + 1;
  Ix_p2 = FOrg_X + Third;
  iy_p1 = FPot_Value - Marge_Pot;
  iy_p2 = FPot_Value + Marge_Pot;
  Canvas->Brush->Set_Style(bsSolid);
  Canvas->Brush->Set_Color(Color);
  Canvas->FillRect(Rect(ix_p1, iy_p1, Ix_p2, iy_p2));
}

void TKw_Value_Pot_V1::Paint() {
  TKw_Panel_V1::Paint();
  Compute_Geometry();
  Canvas->Pen->Set_Color(Pot_Axe_Color);
  Draw_Scale();
  Draw_Slider(Pot_Rect_Color);
}

void TKw_Value_Pot_V1::Move(int32_t Y) {
  // Only the slider changes: its old place takes the body colour, the scale it covered comes
  // back, and it shows at the new row.
  Canvas->Brush->Set_Style(bsSolid);
  Canvas->Brush->Set_Color(FColor_Panel_Off);
  // These are the corners of the last Draw_Slider, so the erasing must precede the next one, which
  // overwrites them.
  Canvas->FillRect(Rect(ix_p1, iy_p1, Ix_p2, iy_p2));
  Draw_Scale();
  FPot_Value = Y;
  Draw_Slider(Pot_Rect_Color);
}
