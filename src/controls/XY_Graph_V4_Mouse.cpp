// The graph's mouse gestures: rubber-band zoom on X, sliding the X window, showing the forced
// limits (right button) and returning to automatic scaling (double click). The gestures set the
// scaling flags directly, so no property setter replots on the way.
#include "controls/XY_Graph_V4.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Corner of a new rectangle, from the press; the smallest rectangle that zooms.
constexpr int Zoom_Start_Size = 2;
constexpr int Zoom_Min_Size = 15;
// A slide redraws when the window moved by more than this percentage of its width.
constexpr double Slide_Redraw_Percent = 0.5;

} // namespace

bool TXY_Graph_V4::In_Sliding_Band(int Y) const {
  return FYorg + FHt_Tic < Y && Y < Height();
}

bool TXY_Graph_V4::In_Plotting_Area(int X, int Y) const {
  return FXorg <= X && X <= FXorg + FLg_Axe_X && FYorg - FLg_Axe_Y <= Y && Y <= FYorg;
}

void TXY_Graph_V4::Draw_Zoom_Rectangle(TColor Color) {
  Canvas->Pen->Set_Color(Color);
  Canvas->Pen->Set_Mode(pmCopy);
  Canvas->Pen->Set_Style(psDash);
  const TPoint Corners[] = {{FZoom_XOrg, Fzoom_YOrg},
                            {FZoom_Xend, Fzoom_YOrg},
                            {FZoom_Xend, FZoom_Yend},
                            {FZoom_XOrg, FZoom_Yend},
                            {FZoom_XOrg, Fzoom_YOrg}};
  Canvas->Polyline(Corners);
}

void TXY_Graph_V4::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbRight) {
    bool Was_Visible = Visible();
    Set_Visible(false);
    FZoom_Define = false;
    FAutoScale_X = false;
    FAutoScale_Y = false;
    RePlot();
    Set_Visible(Was_Visible);
  } else if (FSliding_X_Enabled && In_Sliding_Band(Y)) {
    FSliding_X = true;
    FXStart = X;
    FVmax_X_Saved = FVmax_X;
    FVmin_X_Saved = FVmin_X;
    FVmax_X_Forced = FVmax_X;
    FVmin_X_Forced = FVmin_X;
  } else if (In_Plotting_Area(X, Y)) {
    FZoom_XOrg = X;
    Fzoom_YOrg = Y;
    FZoom_Xend = X + Zoom_Start_Size;
    FZoom_Yend = Y + Zoom_Start_Size;
    Draw_Zoom_Rectangle(clRed);
    FZoom_Define = true;
  }
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TXY_Graph_V4::Slide_To(int X) {
  FAutoScale_X = false;
  FAutoScale_Y = true;
  // An axis without length gives no scale to turn mouse pixels into values.
  if (FLg_Axe_X <= 0)
    return;
  const double Window = FVmax_X_Saved - FVmin_X_Saved;
  // The curves follow the mouse: moving left shows higher X.
  const double Delta = Window * (FXStart - X) / FLg_Axe_X;
  const double Old_Vmax = FVmax_X_Forced;
  FVmax_X_Forced = FVmax_X_Saved + Delta;
  FVmin_X_Forced = FVmin_X_Saved + Delta;
  if (FVmax_X_Forced > FSliding_X_Vmax) {
    FVmax_X_Forced = FSliding_X_Vmax;
    FVmin_X_Forced = FVmax_X_Forced - Window;
  }
  // Checked last: a window wider than the data starts at the data's lower end.
  if (FVmin_X_Forced < FSliding_X_Vmin) {
    FVmin_X_Forced = FSliding_X_Vmin;
    FVmax_X_Forced = FVmin_X_Forced + Window;
  }
  if (std::abs(Old_Vmax - FVmax_X_Forced) * 100 / (FVmax_X_Forced - FVmin_X_Forced) >
      Slide_Redraw_Percent) {
    RePlot();
    ScaleX_Change();
  }
}

void TXY_Graph_V4::MouseMove(TShiftState Shift, int X, int Y) {
  Set_Cursor(FSliding_X_Enabled && In_Sliding_Band(Y) ? crHandPoint : crArrow);
  if (FSliding_X) {
    Slide_To(X);
  } else if (FZoom_Define) {
    Draw_Zoom_Rectangle(FGround_Color);
    FZoom_Xend = X;
    FZoom_Yend = Y;
    Draw_Zoom_Rectangle(clRed);
  }
  Show_Readout(X, Y);
  TGraphicControl::MouseMove(Shift, X, Y);
}

void TXY_Graph_V4::Zoom_To_Rectangle() {
  if (std::abs(FZoom_Xend - FZoom_XOrg) < Zoom_Min_Size ||
      std::abs(FZoom_Yend - Fzoom_YOrg) < Zoom_Min_Size || FLg_Axe_X <= 0 || FLg_Axe_Y <= 0)
    return;
  const int Xa = std::min(FZoom_XOrg, FZoom_Xend);
  const int Xb = std::max(FZoom_XOrg, FZoom_Xend);
  // Screen y grows downwards: the lower edge gives the minimum.
  const int Ya = std::max(Fzoom_YOrg, FZoom_Yend);
  const int Yb = std::min(Fzoom_YOrg, FZoom_Yend);
  const double Vmin_X = FVmin_X + (FVmax_X - FVmin_X) * (Xa - FXorg) / FLg_Axe_X;
  const double Vmax_X = FVmin_X + (FVmax_X - FVmin_X) * (Xb - FXorg) / FLg_Axe_X;
  const double Vmin_Y = FVmin_Y + (FVmax_Y - FVmin_Y) * (FYorg - Ya) / FLg_Axe_Y;
  const double Vmax_Y = FVmin_Y + (FVmax_Y - FVmin_Y) * (FYorg - Yb) / FLg_Axe_Y;
  // Past the resolution of doubles a rectangle can no longer tell its edges apart.
  if (Vmin_X == Vmax_X || Vmin_Y == Vmax_Y)
    return;
  bool Was_Visible = Visible();
  Set_Visible(false);
  FVmin_X_Forced = Vmin_X;
  FVmax_X_Forced = Vmax_X;
  FVmin_Y_Forced = Vmin_Y;
  FVmax_Y_Forced = Vmax_Y;
  FAutoScale_X = false;
  FAutoScale_Y = true;
  RePlot();
  Set_Visible(Was_Visible);
  ScaleX_Change();
}

void TXY_Graph_V4::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FSliding_X) {
    FAutoScale_X = false;
    FAutoScale_Y = true;
    FSliding_X = false;
  } else if (FZoom_Define) {
    FZoom_Define = false;
    Draw_Zoom_Rectangle(FGround_Color);
    Zoom_To_Rectangle();
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TXY_Graph_V4::DblClick() {
  FZoom_Define = false;
  FAutoScale_X = true;
  FAutoScale_Y = true;
  RePlot();
  ScaleX_Change();
}
