// What the graph does with the pointer resting over it: the wheel zooms about the pointer (the X
// axis, or the Y axis with Ctrl held), and the values under the pointer show in the top right
// corner.
#include "controls/XY_Graph_V4.h"

#include "platform/system/Text_Format.h"

#include <algorithm>
#include <cmath>

namespace {

// A notch of the wheel away from the user shows this share of the window, about the pointer;
// one towards the user undoes it.
constexpr double Zoom_Per_Notch = 0.8;
constexpr double Wheel_Notch = 120;

// Value shown with as many decimals as one pixel of the axis tells apart.
std::string Readout_Number(double Value, double Range, int32_t Pixels) {
  const double Per_Pixel = Range / std::max(Pixels, 1);
  int Decimals = 0;
  if (Per_Pixel > 0 && std::isfinite(Per_Pixel))
    Decimals = std::clamp(static_cast<int>(-std::floor(std::log10(Per_Pixel))), 0, 12);
  return Float_To_Str_Fixed(Value, 15, Decimals, Locale_Decimal_Separator());
}

} // namespace

double TXY_Graph_V4::X_Value_At(int X) const {
  return FVmin_X + (FVmax_X - FVmin_X) * (X - FXorg) / std::max(FLg_Axe_X, 1);
}

double TXY_Graph_V4::Y_Value_At(int Y) const {
  return FVmin_Y + (FVmax_Y - FVmin_Y) * (FYorg - Y) / std::max(FLg_Axe_Y, 1);
}

bool TXY_Graph_V4::MouseWheel(TShiftState Shift, int Wheel_Delta, int X, int Y) {
  // A rubber band or a slide under way keeps the window it started with.
  if (FSliding_X || FZoom_Define || FLg_Axe_X <= 0 || FLg_Axe_Y <= 0)
    return true;
  const double Factor = std::pow(Zoom_Per_Notch, Wheel_Delta / Wheel_Notch);
  if (Shift.Contains(ssCtrl)) {
    const double At = Y_Value_At(std::clamp(Y, FYorg - FLg_Axe_Y, FYorg));
    const double Vmin = At - (At - FVmin_Y) * Factor;
    const double Vmax = At + (FVmax_Y - At) * Factor;
    // Past the resolution of doubles the window can narrow no further.
    if (!(Vmin < Vmax) || !std::isfinite(Vmax - Vmin))
      return true;
    FVmin_Y_Forced = Vmin;
    FVmax_Y_Forced = Vmax;
    FAutoScale_Y = false;
    RePlot();
  } else {
    const int Px = std::clamp(X, FXorg, FXorg + FLg_Axe_X);
    const double At = X_Value_At(Px);
    const double Span = (FVmax_X - FVmin_X) * Factor;
    if (!(Span > 0) || !std::isfinite(Span) || At - Span == At || At + Span == At)
      return true;
    // New limits widen or narrow the tick labels, which moves the axis: placed again on the new
    // axis until the value stays under the pointer.
    for (int Round = 0; Round < 3; ++Round) {
      const double Share = double(Px - FXorg) / std::max(FLg_Axe_X, 1);
      Zoom_X_To(At - Share * Span, At - Share * Span + Span, Factor > 1);
      const int32_t Xorg = FXorg, Lg = FLg_Axe_X;
      RePlot();
      if (FXorg == Xorg && FLg_Axe_X == Lg)
        break;
    }
    ScaleX_Change();
  }
  Show_Readout(X, Y);
  return true;
}

void TXY_Graph_V4::Zoom_X_To(double Vmin, double Vmax, bool Zooming_Out) {
  // Out no further than the data: their whole span is the automatic scaling again.
  const double Data_Min = FSliding_X_Vmin, Data_Max = FSliding_X_Vmax;
  const bool Data_Known = Data_Min < Data_Max;
  if (Zooming_Out && Data_Known) {
    if (Vmax - Vmin >= Data_Max - Data_Min) {
      Vmin = Data_Min;
      Vmax = Data_Max;
    } else if (Vmin < Data_Min) {
      Vmax += Data_Min - Vmin;
      Vmin = Data_Min;
    } else if (Vmax > Data_Max) {
      Vmin -= Vmax - Data_Max;
      Vmax = Data_Max;
    }
  }
  FAutoScale_X = Zooming_Out && Data_Known && Vmin <= Data_Min && Vmax >= Data_Max;
  FVmin_X_Forced = Vmin;
  FVmax_X_Forced = Vmax;
}

void TXY_Graph_V4::MouseLeave() {
  Hide_Readout();
  TGraphicControl::MouseLeave();
}

void TXY_Graph_V4::Show_Readout(int X, int Y) {
  if (!In_Plotting_Area(X, Y)) {
    Hide_Readout();
    return;
  }
  FReadout_Shown = true;
  FReadout_X = X;
  FReadout_Y = Y;
  Draw_Readout();
}

void TXY_Graph_V4::Hide_Readout() {
  if (!FReadout_Shown)
    return;
  FReadout_Shown = false;
  Canvas->Brush->Set_Color(FGround_Color);
  Canvas->FillRect(FReadout_Rect);
  FReadout_Rect = TRect{};
}

void TXY_Graph_V4::Draw_Readout() {
  const std::string Text =
      "X: " + Readout_Number(X_Value_At(FReadout_X), FVmax_X - FVmin_X, FLg_Axe_X) +
      "   Y: " + Readout_Number(Y_Value_At(FReadout_Y), FVmax_Y - FVmin_Y, FLg_Axe_Y);
  Canvas->Brush->Set_Color(FGround_Color);
  Canvas->Font->Set_Height(FFont_Height);
  Canvas->Font->Set_Color(FAxe_Color);
  Canvas->FillRect(FReadout_Rect);
  const int Text_Width = Canvas->TextWidth(Text);
  const int Left = std::max(Width() - Text_Width - 5, 0);
  Canvas->TextOut(Left, 0, Text);
  FReadout_Rect = Rect(Left, 0, Left + Text_Width, FFont_Height + 4);
}
