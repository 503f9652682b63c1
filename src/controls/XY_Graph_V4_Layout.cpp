// The graph's layout: the tick rule, the tick labels, the margins and the axis lengths.
#include "controls/XY_Graph_V4.h"

#include "platform/system/Number_Chars.h"

#include <algorithm>
#include <cmath>
#include <vector>

double TXY_Graph_V4::Valeur_Tic(double Vmax, double Vmin, int32_t Ntic, int32_t& Ifact) {
  double Delta = std::abs(Vmax - Vmin) / Ntic;
  // Limits beyond the range of doubles: any step, the tick loops stop at once.
  if (!(Delta > 0) || !std::isfinite(Delta)) {
    Ifact = 0;
    return 1;
  }
  double L = std::log10(Delta);
  Ifact = static_cast<int32_t>(std::trunc(L));
  if (L < 0)
    Ifact = Ifact - 1;
  double M = std::nearbyint(Delta * std::pow(10.0, -Ifact));
  double Nice;
  if (M <= 1)
    Nice = 1;
  else if (M <= 3)
    Nice = 2;
  else if (M <= 4)
    Nice = 3;
  else if (M <= 7)
    Nice = 5;
  else
    Nice = 10;
  return std::pow(10.0, Ifact) * Nice;
}

std::string TXY_Graph_V4::Tic_Label(double Value, int32_t Fact) {
  double Label = std::nearbyint(std::pow(10.0, 2 - Fact) * Value);
  // Far beyond any sensible window the label saturates instead of overflowing.
  constexpr double Largest = 9223372036854774784.0;
  if (std::isnan(Label))
    Label = 0;
  Label = std::clamp(Label, -Largest, Largest);
  return std::to_string(static_cast<int64_t>(Label));
}

std::string TXY_Graph_V4::Legend_Power(int32_t Fact) {
  return "   10**" + std::to_string(Fact - 2);
}

std::string TXY_Graph_V4::Plain_Tic_Label(double Value, int32_t Fact) {
  const int Decimals = std::clamp(-Fact, 0, 15);
  const double Scale = std::pow(10.0, Decimals);
  // Rounded first, so that a value a hair below 0 reads "0" and not "-0".
  double Rounded = std::nearbyint(Value * Scale) / Scale + 0.0;
  if (!std::isfinite(Rounded))
    Rounded = 0;
  if (Rounded == 0)
    Rounded = 0;
  std::vector<char> Text(Fixed_Chars_Max(Decimals));
  return std::string(Text.data(), Put_Fixed(Text.data(), Rounded, Decimals));
}

std::string TXY_Graph_V4::Label_Of(double Value, int32_t Fact) const {
  return FPlain_Labels ? Plain_Tic_Label(Value, Fact) : Tic_Label(Value, Fact);
}

std::string TXY_Graph_V4::Legend_Of(const std::string& Legend, int32_t Fact) const {
  return FPlain_Labels ? Legend : Legend + Legend_Power(Fact);
}

void TXY_Graph_V4::Calcul_Dimensions() {
  int32_t I = static_cast<int32_t>(std::nearbyint(Width() / 25.0));
  int32_t J = static_cast<int32_t>(std::nearbyint(Height() / 24.0));
  FFont_Height = std::clamp(std::min(I, J), 10, 18);
  Canvas->Font->Set_Height(FFont_Height);
  Valeur_Tic(FVmax_X, FVmin_X, static_cast<int32_t>(FNb_Tic_X), FFact_X);
  Valeur_Tic(FVmax_Y, FVmin_Y, static_cast<int32_t>(FNb_Tic_Y), FFact_Y);
  int32_t W_X = std::max(Canvas->TextWidth(Label_Of(FVmin_X, FFact_X)),
                         Canvas->TextWidth(Label_Of(FVmax_X, FFact_X)));
  int32_t W_Y = std::max(Canvas->TextWidth(Label_Of(FVmin_Y, FFact_Y)),
                         Canvas->TextWidth(Label_Of(FVmax_Y, FFact_Y)));
  FXorg = W_Y + 5 + FHt_Tic / 2;
  // A graph too small for its margins gets axes of no length rather than reversed ones.
  FLg_Axe_X = std::max(Width() - W_X - W_Y - FFont_Height - 10, 0);
  FLg_Axe_Y = std::max(Height() - FHt_Tic - 4 * FFont_Height - 10, 0);
  FYorg = FLg_Axe_Y + 5 + FHt_Tic + FFont_Height;
}
