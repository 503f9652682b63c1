// The knobs of the value button: the icon under the mouse, opening a knob on a press, dragging
// its slider, and closing it on the release.
#include "controls/Kw_Value_Button_V2.h"

#include "controls/Kw_Value_Button_V2_Round.h"
#include "platform/gui/Cursor_Calls.h"
#include "platform/gui/Dispatch.h"

#include <QEvent>
#include <cmath>

using Kw_Value_Button_V2::Round;
using Kw_Value_Button_V2::Round64;

void TKw_Value_Button_V1::MouseMove(TShiftState Shift, int X, int Y) {
  if (FForce_Panel_Move) {
    TKw_Panel_V1::MouseMove(Shift, X, Y);
    return;
  }
  TCustomControl::MouseMove(Shift, X, Y);
  if (Pot || FConfined) {
    if (Pot)
      Drag_Pot(Y);
    return;
  }
  // Only the column counts: the icons span the plate's height.
  Cursor_Pos = 0;
  if (X > FNum->Left() + FNum->Width()) {
    if (Ix_Pot < X && X < Ix_Pot + Icon_Pot_SizeX)
      Cursor_Pos = 1;
    if (FFine_And_Corse == 2 && Ix_Pot + Icon_Width < X && X < Ix_Pot + Icon_Width + Icon_Pot_SizeX)
      Cursor_Pos = 2;
  }
  // A disabled button opens no knob: no hand over its icons either.
  Set_Cursor(Cursor_Pos != 0 && !FDisabled ? crHandPoint : crArrow);
}

void TKw_Value_Button_V1::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbRight) {
    TKw_Panel_V1::MouseDown(Button, Shift, X, Y);
    return;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (FForce_Panel_Move) {
    Set_Force_Panel_Move(false);
    FNum->Set_Visible(true);
    return;
  }
  // One knob at a time: a second button pressed during a drag opens nothing.
  if (Pot || FConfined || FDisabled || (Cursor_Pos != 1 && Cursor_Pos != 2))
    return;
  Open_Pot(Cursor_Pos == 2);
}

void TKw_Value_Button_V1::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FForce_Panel_Move) {
    TKw_Panel_V1::MouseUp(Button, Shift, X, Y);
    return;
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Pot || FConfined)
    Close_Pot(true, true);
}

void TKw_Value_Button_V1::Open_Pot(bool Fine) {
  TWinControl* Holder = Parent();
  // Without a scale (an empty range, or no zoom) a knob would divide by zero.
  if (!Holder || !(FBtn_Max > FBtn_Min) || (Fine && FZoom_Factor < 1))
    return;
  Y_Edit_Zone_Center = Top() + FNum->Top() + FNum->Height() / 2;

  auto* Knob = new TKw_Value_Pot_V1(Holder);
  Knob->Set_Parent(Holder);
  Knob->Set_Color_Panel_Off(FColor_Panel_Off);
  int32_t Knob_Height = FNum->Height() * FPot_Height_Ratio;
  int32_t Knob_Top = 0;
  const int32_t P = Holder->Height();
  const int32_t C = Y_Edit_Zone_Center;
  if (P > Knob_Height) {
    if (Knob_Height / 2 >= C)
      Knob_Top = 0;
    else if (P - C <= Knob_Height / 2)
      Knob_Top = P - Knob_Height;
    else
      Knob_Top = C - Knob_Height / 2;
  } else {
    Knob_Height = P;
    Knob_Top = 0;
  }
  const int32_t Knob_Left = Left() + FNum->Left() + FNum->Width() + (Fine ? Icon_Width : 0);
  Knob->SetBounds(Knob_Left, Knob_Top, Icon_Width, Knob_Height);
  Knob->BringToFront();
  Knob->Compute_Geometry();
  Knob->Repaint();
  if (Knob->Scale_Length() <= 0) {
    // Too short to hold a scale.
    delete Knob;
    return;
  }
  Pot = Knob;

  double Lo = FBtn_Min;
  double Hi = FBtn_Max;
  if (!Fine) {
    Pot->Set_Mode(1);
  } else {
    Pot->Set_Mode(2);
    const double Half_Range = (FBtn_Max - FBtn_Min) / (2.0 * FZoom_Factor);
    Zoom_Min = FBtn_Value - Half_Range;
    if (Zoom_Min < FBtn_Min)
      Zoom_Min = FBtn_Min;
    Zoom_Max = Zoom_Min + 2 * Half_Range;
    if (Zoom_Max > FBtn_Max) {
      Zoom_Max = FBtn_Max;
      Zoom_Min = FBtn_Max - 2 * Half_Range;
    }
    Lo = Zoom_Min;
    Hi = Zoom_Max;
  }
  Pot->Set_Pot_Value(Pot->Org_Y() - Round(Pot->Scale_Length() * (FBtn_Value - Lo) / (Hi - Lo)));

  const TPoint S = Pot->ClientToScreen(Point(0, 0));
  const int32_t Xs = S.X + Pot->Org_X();
  const int32_t Ys = S.Y + Pot->Org_Y();
  ix = Xs;
  iy = S.Y + Pot->Pot_Value();
  SetCursorPos(ix, iy);
  GetClipCursor(Org_Clip_Rect);
  // Whether that was a confinement or just the whole screen: closing gives back exactly that.
  TRect Free;
  ClipCursor(nullptr);
  GetClipCursor(Free);
  FClip_Was_Set = !(Org_Clip_Rect == Free);
  Clip_Rect = Rect(Xs - Pot->Width() / 2, Ys - Pot->Scale_Length(), Xs + Pot->Width() / 2, Ys + 1);
  ClipCursor(&Clip_Rect);
  FConfined = true;
}

void TKw_Value_Button_V1::Drag_Pot(int Y) {
  const int32_t Row = Y + Top() - Pot->Top();
  const double Steps = Pot->Org_Y() - Row;
  if (Pot->Mode() == 1) {
    FBtn_Value = FBtn_Min + Steps * (FBtn_Max - FBtn_Min) / Pot->Scale_Length();
    const double Scale = std::pow(10.0, FNdigit);
    const double Scaled = FBtn_Value * Scale;
    // Beyond 64 bits the value already has fewer decimals than asked.
    if (std::fabs(Scaled) < 9.2e18)
      FBtn_Value = static_cast<double>(Round64(Scaled)) / Scale;
  } else {
    FBtn_Value = Zoom_Min + Steps * (Zoom_Max - Zoom_Min) / Pot->Scale_Length();
  }
  FBtn_IntValue = Round(FBtn_Value);
  Pot->Move(Row);
  Show_Num_Value();
}

void TKw_Value_Button_V1::Close_Pot(bool Released, bool Announce) {
  const bool Was_Open = Pot || FConfined;
  if (FConfined) {
    FConfined = false;
    if (FClip_Was_Set)
      ClipCursor(&Org_Clip_Rect);
    else
      ClipCursor(nullptr);
  }
  // The parent may have destroyed the knob already.
  if (TKw_Value_Pot_V1* Knob = Pot.data()) {
    Pot = nullptr;
    if (Released) {
      const TPoint S = Knob->ClientToScreen(Point(0, 0));
      SetCursorPos(S.X + Knob->Width() / 2, S.Y + Knob->Height() / 2);
      delete Knob;
    } else {
      // Qt may be walking the parent's children (hiding them, destroying them): the knob goes
      // from sight now and away once that is over.
      Knob->Set_Visible(false);
      Knob->deleteLater();
    }
  }
  if (Was_Open && Announce)
    NewValue();
}

void TKw_Value_Button_V1::hideEvent(QHideEvent* Event) {
  TKw_Panel_V1::hideEvent(Event);
  if (Pot || FConfined)
    Dispatch([&] { Close_Pot(false, true); });
}

bool TKw_Value_Button_V1::event(QEvent* Event) {
  // Another window came to the front during a drag: the release will not come here.
  if (Event->type() == QEvent::WindowDeactivate && (Pot || FConfined))
    Dispatch([&] { Close_Pot(false, true); });
  return TKw_Panel_V1::event(Event);
}
