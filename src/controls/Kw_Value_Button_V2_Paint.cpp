/*
 * Lays the value button out and draws it. Paint runs Resize first on each call, so the edit,
 * caption, plate and icon positions it draws from are worked out from the current margin, edit
 * zone and caption settings just before use. Those positions outlive the paint: MouseMove compares
 * the pointer with the same icon columns, and Open_Pot places a knob by the same icon width. The
 * drawing order matters, because the ground and the plate are filled areas that would cover a
 * caption, border or icon drawn earlier.
 */
#include "controls/Kw_Value_Button_V2.h"

#include "controls/Kw_Value_Button_V2_Round.h"

using namespace Kw_Value_Button_V2;

void TKw_Value_Button_V1::Resize() {
  const int32_t M = FMarge;
  const int32_t He = FHeight_Edit_Zone;
  const int32_t We = FWidth_Edit_Zone;
  const int32_t F = FFine_And_Corse;

  FNum->SetBounds(FNum->Left(), FNum->Top(), We, He);
  const int32_t Edit_Height = FNum->Height();
  const int32_t Edit_Width = FNum->Width();
  // Pixels to points, with 5 pixels kept free: a 21 pixel edit at 96 pixels per inch gives 16 * 72
  // / 96 = 12 points.
  FNum->Font->Set_Size(Round((Edit_Height - 5) * 72.0 / Font->PixelsPerInch()));
  FNum->Font_Changed();

  Icon_Width = He + M;
  const int32_t Iw = Icon_Width;
  Icon_Pot_SizeX = (2 * Iw) / 3;
  Icon_Pot_SizeY = Edit_Height / 4;

  // The caption font must be on the canvas before TextWidth measures with it below; Paint's
  // TextOut relies on the same setting.
  Canvas->Font->Assign(*FCaption_Font);
  Canvas->Font->Set_Height(FCaption_Height);
  Canvas->Font->Set_Color(FDisabled ? Disabled_Color(FCaption_Color) : FCaption_Color);

  int32_t W = Width();
  int32_t H = Height();
  // Widths for no knob, the coarse knob, and both; another choice keeps the width.
  auto Width_For = [&](int32_t None, int32_t Coarse, int32_t Both) {
    return F == 0 ? None : (F == 1 ? Coarse : (F == 2 ? Both : W));
  };
  const int32_t Hc = FCaption_Height;
  int32_t Edit_Left = 2 * M;
  int32_t Edit_Top = 2 * M;
  if (!FCaption.empty()) {
    Lg_Caption = Canvas->TextWidth(FCaption);
    const int32_t L = Lg_Caption;
    switch (FCaption_Pos) {
    case T_Left:
    case T_right:
      Ht_Title = 4 * M + He;
      H = Ht_Title;
      W = Width_For(7 * M + We + L, 4 * M + We + Iw + L, 4 * M + We + 2 * Iw + L);
      Edit_Left = FCaption_Pos == T_Left ? 5 * M + L : 2 * M;
      X_Caption = FCaption_Pos == T_Left ? M : W - M - L;
      // Centred on the edit's row where this layout puts the edit.
      Y_Caption = Edit_Top + (Edit_Height + Hc) / 2;
      break;
    case T_Top:
    case T_Bottom:
      // FCaption_Height is taken as negative here, so subtracting it adds the text height. With a
      // margin of 4 and a height of -12 the title takes 20 pixels; an edit zone 20 high then makes
      // the control 56 high.
      Ht_Title = 2 * M - Hc;
      H = Ht_Title + He + 4 * M;
      W = Width_For(4 * M + We, 2 * M + We + Iw, 2 * M + We + 2 * Iw);
      if (FCaption_Pos == T_Top)
        Edit_Top = 2 * M + Ht_Title;
      X_Caption = (W - L) / 2;
      Y_Caption = FCaption_Pos == T_Top ? M : Edit_Top + Edit_Height + 3 * M;
      break;
    }
  } else {
    H = 4 * M + He;
    W = Width_For(4 * M + We, 2 * M + We + Iw, 2 * M + We + 2 * Iw);
  }
  SetBounds(Left(), Top(), W, H);
  FNum->SetBounds(Edit_Left, Edit_Top, Edit_Width, Edit_Height);

  // The plate reaches two margins beyond the edit above, below and to the left. On the right it
  // also takes in one Icon_Width for each knob.
  X1_Pf = Edit_Left - 2 * M;
  Y1_Pf = Edit_Top - 2 * M;
  Y2_Pf = Edit_Top + Edit_Height + 2 * M;
  if (F == 0)
    X2_Pf = X1_Pf + We + 4 * M;
  else if (F == 1)
    X2_Pf = X1_Pf + We + 2 * M + Iw;
  else if (F == 2)
    X2_Pf = X1_Pf + We + 2 * M + 2 * Iw;

  // Centres the icon in the column that starts at the edit's right edge. An edit from 8 to 68 with
  // Icon_Width 24 and an icon 16 wide gives 68 + 12 - 8 = 72. The fine icon sits one Icon_Width
  // further right.
  Ix_Pot = Edit_Left + Edit_Width + Iw / 2 - Icon_Pot_SizeX / 2;
  Iy_Pot = Edit_Top + (Edit_Height - Icon_Pot_SizeY) / 2;
}

void TKw_Value_Button_V1::Paint_Icon(int X, int H, int Block_Left, int Block_Top, int Block_Right,
                                     int Block_Bottom) {
  // The lower end of an axis centred on the edit's middle row. For an edit at 8, 20 high, and H =
  // 28 the axis runs from 32 up to 4. Pen and brush colours are the caller's.
  const int Y = FNum->Top() + (FNum->Height() + H) / 2;
  Canvas->MoveTo(X, Y);
  Canvas->LineTo(X, Y - H);
  Canvas->MoveTo(X - 2, Y);
  Canvas->LineTo(X + 3, Y);
  Canvas->MoveTo(X - 2, Y - H);
  Canvas->LineTo(X + 3, Y - H);
  Canvas->FillRect(Rect(Block_Left, Block_Top, Block_Right, Block_Bottom));
}

void TKw_Value_Button_V1::Paint() {
  Resize();
  if (FForce_Panel_Move) {
    // Nothing else is drawn in this mode. MouseDown leaves the mode and makes the edit visible
    // again.
    FNum->Set_Visible(false);
    return;
  }
  const int W = Width();
  const int H = Height();
  Canvas->Pen->Set_Mode(pmCopy);
  Canvas->Pen->Set_Style(psSolid);
  Canvas->Brush->Set_Style(bsSolid);
  Canvas->Pen->Set_Width(1);
  // Without a caption the plate filled below spans the whole control, so the ground needs no fill.
  if (!FCaption.empty()) {
    Canvas->Brush->Set_Color(FColor_Ground);
    Canvas->FillRect(Rect(0, 0, W, H));
    Canvas->TextOut(X_Caption, Y_Caption, FCaption);
  }

  Canvas->Brush->Set_Color(FColor_Panel_Off);
  Canvas->FillRect(Rect(X1_Pf, Y1_Pf, X2_Pf, Y2_Pf));
  if (!FCadre_Visible) {
    Canvas->Pen->Set_Color(FColor_BorderTL);
    Canvas->MoveTo(X1_Pf, Y2_Pf - 1);
    Canvas->LineTo(X1_Pf, Y1_Pf);
    Canvas->LineTo(X2_Pf - 1, Y1_Pf);
    Canvas->Pen->Set_Color(FColor_BorderBR);
    Canvas->LineTo(X2_Pf - 1, Y2_Pf - 1);
    Canvas->LineTo(X1_Pf, Y2_Pf - 1);
  } else {
    Canvas->Pen->Set_Color(FColor_Cadre);
    Canvas->Pen->Set_Width(FCadre_Width);
    Canvas->MoveTo(0, 0);
    Canvas->LineTo(W - 1, 0);
    Canvas->LineTo(W - 1, H - 1);
    Canvas->LineTo(0, H - 1);
    Canvas->LineTo(0, 0);
  }

  // Black also when disabled: the edit's shadow.
  const int Edit_Left = FNum->Left();
  const int Edit_Top = FNum->Top();
  const int Edit_Width = FNum->Width();
  const int Edit_Height = FNum->Height();
  Canvas->Pen->Set_Color(clBlack);
  Canvas->MoveTo(Edit_Left - 1, Edit_Top + Edit_Height);
  Canvas->LineTo(Edit_Left - 1, Edit_Top - 1);
  Canvas->LineTo(Edit_Left + Edit_Width, Edit_Top - 1);

  FNum->Set_Color(FDisabled ? Disabled_Color(FEdit_Color) : FEdit_Color);

  if (FFine_And_Corse == 1 || FFine_And_Corse == 2) {
    Canvas->Pen->Set_Color(FDisabled ? Disabled_Color(Pot_Axe_Color) : Pot_Axe_Color);
    Canvas->Brush->Set_Color(FDisabled ? Disabled_Color(Pot_Rect_Color) : Pot_Rect_Color);
    const int Coarse_H = Edit_Height + 2 * FMarge;
    Paint_Icon(Ix_Pot + Icon_Pot_SizeX / 2, Coarse_H, Ix_Pot, Iy_Pot, Ix_Pot + Icon_Pot_SizeX,
               Iy_Pot + Icon_Pot_SizeY);
    if (FFine_And_Corse == 2) {
      const int X = Ix_Pot + Icon_Width + Icon_Pot_SizeX / 2;
      // Smaller than the coarse icon in both directions: with an edit 20 high and a margin of 4,
      // the axis is 18 high instead of 28 and the block 10 wide instead of 16.
      Paint_Icon(X, (2 * Coarse_H) / 3, X - Icon_Pot_SizeX / 3, Iy_Pot + Icon_Pot_SizeY / 4,
                 X + Icon_Pot_SizeX / 3, Iy_Pot + (3 * Icon_Pot_SizeY) / 4);
    }
  }

  Show_Num_Value();
}
