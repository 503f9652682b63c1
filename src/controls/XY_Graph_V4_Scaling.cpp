// The graph's limits, from the shown curves or forced, and the mapping of points to pixels.
#include "controls/XY_Graph_V4.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes V into the limits; a NaN is no value, and limits still NaN take the first value.
void Widen(double& Vmin, double& Vmax, double V) {
  if (std::isnan(V))
    return;
  if (std::isnan(Vmin) || std::isnan(Vmax)) {
    Vmin = Vmax = V;
    return;
  }
  if (V > Vmax)
    Vmax = V;
  if (V < Vmin)
    Vmin = V;
}

// Equal limits would make the mapping divide by zero: open them by a fifth of the value. Limits
// that found no value at all open about 0.
void Open_Up(double& Vmin, double& Vmax) {
  if (std::isnan(Vmin) || std::isnan(Vmax))
    Vmin = Vmax = 0;
  if (Vmax != Vmin)
    return;
  if (Vmin == 0) {
    Vmin = -1;
    Vmax = 1;
    return;
  }
  double Value = Vmin;
  Vmin = Value - std::abs(Value) * 20 / 100;
  Vmax = Value + std::abs(Value) * 20 / 100;
}

} // namespace

void TXY_Graph_V4::Compute_Limites() {
  bool First_Shown = true;
  for (TXY_Curve& Each : FXY_Curves) {
    if (!Each.Ptr_X || !Each.Show)
      continue;
    const double* X = Each.Ptr_X;
    const double* Y = Each.Ptr_Y;
    int32_t Nbpts = Each.Nbpts;
    if (First_Shown) {
      First_Shown = false;
      FVmin_X = FVmax_X = X[0];
      int32_t Start = 0;
      if (FSliding_X) {
        Start = Nbpts - 1;
        for (int32_t I = 0; I < Nbpts; ++I)
          if (!(X[I] < FVmin_X_Forced)) {
            Start = I;
            break;
          }
      }
      FVmin_Y = FVmax_Y = Y[Start];
    }
    if (FAutoScale_X) {
      for (int32_t I = 0; I < Nbpts; ++I)
        Widen(FVmin_X, FVmax_X, X[I]);
      FSliding_X_Vmax = FVmax_X;
      FSliding_X_Vmin = FVmin_X;
    } else {
      FVmax_X = FVmax_X_Forced;
      FVmin_X = FVmin_X_Forced;
    }
    if (FAutoScale_Y && FAuto_Range_Y) {
      FVmin_Y = FAuto_Range_Y->Vmin;
      FVmax_Y = FAuto_Range_Y->Vmax;
    } else if (FAutoScale_Y) {
      for (int32_t I = 0; I < Nbpts; ++I) {
        // While sliding, Y follows only the points of the visible X window.
        if (FSliding_X && (X[I] < FVmin_X_Forced || X[I] > FVmax_X_Forced))
          continue;
        Widen(FVmin_Y, FVmax_Y, Y[I]);
      }
    } else {
      FVmax_Y = FVmax_Y_Forced;
      FVmin_Y = FVmin_Y_Forced;
    }
  }
  Open_Up(FVmin_X, FVmax_X);
  Open_Up(FVmin_Y, FVmax_Y);
}

void TXY_Graph_V4::Compute_Pixels_Coord(int32_t No_Curve) {
  if (!Valid_Curve(No_Curve))
    return;
  TXY_Curve& The_Curve = Curve(No_Curve);
  if (!The_Curve.Ptr_X)
    return;
  const bool Selected = No_Curve == FNo_Selected_Curve;
  // Plotting one curve remaps all: the others mostly keep their limits and layout.
  const TMapping Mapping{FVmin_X, FVmax_X,   FVmin_Y,   FVmax_Y, FXorg,
                         FYorg,   FLg_Axe_X, FLg_Axe_Y, Selected};
  if (FMapped[No_Curve - 1] == Mapping)
    return;
  FMapped[No_Curve - 1] = Mapping;
  if (Selected) {
    FIndice_First_Point = 0;
    FIndice_Last_Point = 0;
  }
  std::vector<TPoint>& Pixels = The_Curve.XY_Pixels;
  Pixels.clear();
  The_Curve.XY_Drawn.clear();
  The_Curve.Pixel_Breaks.clear();
  The_Curve.Drawn_Breaks.clear();
  The_Curve.Nb_Pixels = 0;
  // An axis that the layout left without length has no plotting area to draw in.
  if (FLg_Axe_X <= 0 || FLg_Axe_Y <= 0)
    return;
  Pixels.reserve(static_cast<size_t>(std::min(The_Curve.Nbpts, Ng_Max)));
  // Tested and clamped in double: a point far outside a narrow window stays outside, and its y
  // lands on the edge of the band, whatever 32 bits could hold.
  const double X_Left = FXorg;
  const double X_Right = static_cast<double>(FXorg) + FLg_Axe_X;
  const double Y_Bottom = FYorg;
  const double Y_Top = static_cast<double>(FYorg) - FLg_Axe_Y + 1;
  bool Complete = true;
  for (int32_t I = 1; I <= The_Curve.Nbpts; ++I) {
    double Px = X_Left + std::nearbyint(FLg_Axe_X * (The_Curve.Ptr_X[I - 1] - FVmin_X) /
                                        (FVmax_X - FVmin_X));
    if (Px < X_Left) {
      if (Selected)
        FIndice_First_Point = I;
      continue;
    }
    if (Px > X_Right) {
      if (Selected && FIndice_Last_Point == 0)
        FIndice_Last_Point = I - 1;
      continue;
    }
    double Py = Y_Bottom - std::nearbyint(FLg_Axe_Y * (The_Curve.Ptr_Y[I - 1] - FVmin_Y) /
                                          (FVmax_Y - FVmin_Y));
    if (std::isnan(Px) || std::isnan(Py)) {
      // No value: the line stops here and starts again at the next point that has one.
      if (!Pixels.empty() &&
          (The_Curve.Pixel_Breaks.empty() || The_Curve.Pixel_Breaks.back() != Pixels.size()))
        The_Curve.Pixel_Breaks.push_back(Pixels.size());
      continue;
    }
    Py = std::fmin(std::fmax(Py, Y_Top), Y_Bottom);
    if (Pixels.size() == static_cast<size_t>(Ng_Max)) {
      // The room is full: the indices describe the points that were stored.
      if (Selected && FIndice_Last_Point == 0)
        FIndice_Last_Point = I - 1;
      Complete = false;
      break;
    }
    Pixels.push_back(Point(static_cast<int>(Px), static_cast<int>(Py)));
  }
  The_Curve.Nb_Pixels = static_cast<int32_t>(Pixels.size());
  // A break after the last stored point starts no piece.
  while (!The_Curve.Pixel_Breaks.empty() && The_Curve.Pixel_Breaks.back() == Pixels.size())
    The_Curve.Pixel_Breaks.pop_back();
  if (The_Curve.Pixel_Breaks.empty()) {
    Column_Extremes(Pixels, The_Curve.XY_Drawn);
  } else {
    std::vector<TPoint> Piece_Drawn;
    size_t Start = 0;
    for (size_t Piece = 0; Piece <= The_Curve.Pixel_Breaks.size(); ++Piece) {
      const size_t End =
          Piece < The_Curve.Pixel_Breaks.size() ? The_Curve.Pixel_Breaks[Piece] : Pixels.size();
      if (Piece > 0)
        The_Curve.Drawn_Breaks.push_back(The_Curve.XY_Drawn.size());
      Column_Extremes(std::span<const TPoint>(Pixels).subspan(Start, End - Start), Piece_Drawn);
      The_Curve.XY_Drawn.insert(The_Curve.XY_Drawn.end(), Piece_Drawn.begin(), Piece_Drawn.end());
      Start = End;
    }
  }
  if (Selected) {
    FIndice_First_Point = FIndice_First_Point + 1;
    if (Complete && FIndice_Last_Point == 0)
      FIndice_Last_Point = The_Curve.Nbpts;
  }
}
