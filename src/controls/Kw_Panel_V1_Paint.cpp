/*
 * Draws the whole panel from its properties. While a mouse operation runs, only a dashed outline
 * appears; otherwise the caption strip and body are filled first, then the border or frame goes on
 * top, and the icon last. Paint also sets Iy, the row where the body starts, which the border, the
 * icon and the icon hit test in MouseMove depend on.
 */
#include "controls/Kw_Panel_V1.h"

#include "platform/gui/Win_Control.h"

#include <cstdlib>

void TKw_Panel_V1::Paint() {
  Canvas->Pen->Set_Mode(pmCopy);
  Canvas->Pen->Set_Style(psSolid);
  Canvas->Font->Assign(*FCaption_Font);
  if (FPanel_Action != 0) {
    Paint_Outline();
    return;
  }
  int W = Width();
  int H = Height();
  // Grayed takes the same colour as Off.
  TColor Body = FPanel_State == On ? FColor_Panel_On : FColor_Panel_Off;
  if (!FCaption.empty()) {
    // Size and a negative Height nearly cancel out, leaving their difference: size 8 with height
    // -11 gives 3, and a strip of 8 + 5 + 3 = 16 rows.
    int Talus = std::abs(Canvas->Font->Size() + Canvas->Font->Height());
    Iy = Canvas->Font->Size() + 5 + Talus;
    Canvas->Brush->Set_Color(FColor_Ground);
    if (FRounded)
      FillRoundedRect(0, 0, W, Iy);
    else
      Canvas->FillRect(Rect(0, 0, W, Iy));
    Canvas->TextOut(W / 2 - Canvas->TextWidth(FCaption) / 2, 4, FCaption);
    Canvas->Brush->Set_Color(Body);
    // With a frame the cut is drawn by the frame at the top of the control, not at the body.
    if (FRounded && !FCadre_Visible)
      FillRoundedRect(0, Iy, W, H);
    else
      Canvas->FillRect(Rect(0, Iy, W, H));
  } else {
    Canvas->Brush->Set_Color(Body);
    if (FRounded)
      FillRoundedRect(0, 0, W, H);
    else
      Canvas->FillRect(Rect(0, 0, W, H));
    // Without a strip, the border, icon and hit test must start from the top row.
    Iy = 0;
  }
  if (!FCadre_Visible)
    Paint_Border();
  else
    Paint_Cadre();
  if (FIcon_Visible)
    Paint_Icon();
}

void TKw_Panel_V1::Paint_Outline() {
  // Pen colour and width stay as the last full paint left them.
  Canvas->Pen->Set_Style(psDash);
  int W = Width();
  int H = Height();
  // A resize has enlarged the control by Marge on each side, while a move leaves its size alone.
  int d = FPanel_Action == 9 ? 1 : Marge;
  int N = FRounded ? FNbPixRounded : 0;
  Canvas->MoveTo(d + N, d);
  Canvas->LineTo(W - 1 - d, d);
  Canvas->LineTo(W - 1 - d, H - 1 - d);
  Canvas->LineTo(d, H - 1 - d);
  // With d = 10 and N = 4 the path runs from (14, 10) round to (10, 14), and the diagonal then
  // closes it.
  Canvas->LineTo(d, d + N);
  if (FRounded)
    Canvas->LineTo(d + N, d);
}

void TKw_Panel_V1::Paint_Border() {
  int W = Width();
  int H = Height();
  int N = FNbPixRounded;
  // The light colour at the bottom right makes the On state look pressed.
  TColor First = FPanel_State == On ? FColor_BorderBR : FColor_BorderTL;
  TColor Second = FPanel_State == On ? FColor_BorderTL : FColor_BorderBR;
  Canvas->Pen->Set_Width(1);
  Canvas->Pen->Set_Color(First);
  Canvas->MoveTo(0, H - 1);
  if (FRounded) {
    Canvas->LineTo(0, Iy + N);
    Canvas->LineTo(N, Iy);
  } else {
    Canvas->LineTo(0, Iy);
  }
  Canvas->LineTo(W - 1, Iy);
  // The pen position carries over, so the second colour continues from the top-right corner.
  Canvas->Pen->Set_Color(Second);
  Canvas->LineTo(W - 1, H - 1);
  Canvas->LineTo(0, H - 1);
}

void TKw_Panel_V1::Paint_Cadre() {
  Canvas->Pen->Set_Color(FColor_Cadre);
  Canvas->Pen->Set_Width(FCadre_Width);
  // A thick line extends to both sides of its path, so the path is set in by about half the width.
  // Width 4 gives 2 at the top left and 1 at the bottom right; width 3 gives 1 for both.
  TLO = FCadre_Width / 2;
  BRO = (FCadre_Width - 1) / 2;
  if (FCadre_Width <= 0)
    return;
  int W = Width();
  int H = Height();
  int N = FNbPixRounded;
  int c = FRounded ? N : 0;
  Canvas->MoveTo(TLO + c, TLO);
  Canvas->LineTo(W - 1, TLO);
  Canvas->MoveTo(W - 1 - BRO, 0);
  Canvas->LineTo(W - 1 - BRO, H - 1);
  Canvas->MoveTo(W - 1, H - 1 - BRO);
  Canvas->LineTo(0, H - 1 - BRO);
  Canvas->MoveTo(TLO, H - 1);
  Canvas->LineTo(TLO, TLO + c);
  if (FRounded) {
    Canvas->MoveTo(0, TLO + N);
    Canvas->LineTo(TLO + N, 0);
  }
}

void TKw_Panel_V1::Paint_Icon() {
  Canvas->Pen->Set_Color(FColor_Icon);
  Canvas->Pen->Set_Width(1);
  int R = Width() - Icmx;
  int T = Iy + Icmy;
  Canvas->MoveTo(R, T);
  Canvas->LineTo(R, T + Ics);
  Canvas->LineTo(R - Ics, T + Ics);
  Canvas->LineTo(R - Ics, T);
  Canvas->LineTo(R, T);
  // The cross stays 2 pixels inside the box. The 13 and 2 fit an Ics of 15 and must change along
  // with it.
  Canvas->MoveTo(R - 13, T + 13);
  Canvas->LineTo(R - 2, T + 2);
  Canvas->MoveTo(R - 13, T + 2);
  Canvas->LineTo(R - 2, T + 13);
}
