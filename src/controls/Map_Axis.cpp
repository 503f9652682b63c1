// The map's axes: values between and beyond the cells' centres, round ticks and their labels.
#include "controls/Map_Axis.h"

#include "controls/XY_Graph_V4.h"
#include "platform/gui/Number_Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// More ticks than the tick rule gives for any limits; bounds the loop whatever they hold.
constexpr int Max_Ticks = 40;
constexpr int Max_Decimals = 15;

// The fewest decimals that write every multiple of Step exactly enough.
int Decimals_Of(double Step) {
  for (int Decimals = 0; Decimals < Max_Decimals; ++Decimals) {
    const double Scaled = Step * std::pow(10.0, Decimals);
    if (std::abs(Scaled - std::nearbyint(Scaled)) < 1e-6 * Scaled)
      return Decimals;
  }
  return Max_Decimals;
}

} // namespace

std::vector<TMap_Tick> Scale_Ticks(double Vmin, double Vmax, int32_t Nb_Tic, bool Whole) {
  std::vector<TMap_Tick> Ticks;
  if (!std::isfinite(Vmin) || !std::isfinite(Vmax) || !(Vmin < Vmax) || Nb_Tic <= 0)
    return Ticks;
  int32_t Ifact = 0;
  double Step = TXY_Graph_V4::Valeur_Tic(Vmax, Vmin, Nb_Tic, Ifact);
  // Blocks and gates come whole: no tick between two of them.
  if (Whole && Step < 1)
    Step = 1;
  const int Decimals = Decimals_Of(Step);
  // Multiples of the step counted from zero, so that the labels do not drift; a little slack
  // keeps a tick that lies on an end.
  const double Slack = Step * 1e-9;
  const double First = std::ceil((Vmin - Slack) / Step);
  for (int Index = 0; Index < Max_Ticks; ++Index) {
    double Value = (First + Index) * Step;
    if (Value > Vmax + Slack)
      break;
    if (std::abs(Value) < Slack)
      Value = 0;
    Ticks.push_back({Value, Value, Float_To_Str_F(Value, ffFixed, Max_Decimals, Decimals)});
  }
  return Ticks;
}

TMap_Axis::TMap_Axis(std::vector<double> Centres, bool Whole)
    : FCentres(std::move(Centres)), FWhole(Whole) {}

double TMap_Axis::Value_At(double Position) const {
  const size_t N = FCentres.size();
  if (N == 0)
    return Position;
  // Counted from the first centre, in cells.
  const double Q = Position - 0.5;
  if (N == 1)
    return FCentres[0] + Q;
  if (Q <= 0)
    return FCentres[0] + Q * (FCentres[1] - FCentres[0]);
  const double Last = static_cast<double>(N - 1);
  if (Q >= Last)
    return FCentres[N - 1] + (Q - Last) * (FCentres[N - 1] - FCentres[N - 2]);
  const size_t I = static_cast<size_t>(Q);
  return FCentres[I] + (Q - static_cast<double>(I)) * (FCentres[I + 1] - FCentres[I]);
}

std::vector<TMap_Tick> TMap_Axis::Ticks(double From, double To, int32_t Nb_Tic) const {
  const double V_From = Value_At(From);
  const double V_To = Value_At(To);
  std::vector<TMap_Tick> Ticks =
      Scale_Ticks(std::min(V_From, V_To), std::max(V_From, V_To), Nb_Tic, FWhole);
  // The places where the axis changes slope: From, the centres between, To.
  std::vector<double> Knots{From};
  for (double Centre = std::floor(From - 0.5) + 1.5; Centre < To; Centre += 1)
    if (Centre > From)
      Knots.push_back(Centre);
  Knots.push_back(To);
  std::vector<double> Values(Knots.size());
  for (size_t K = 0; K < Knots.size(); ++K)
    Values[K] = Value_At(Knots[K]);
  for (TMap_Tick& Tick : Ticks) {
    // A tick the slack let in beyond an end stays at that end.
    const bool Past_To = V_From < V_To ? Tick.Value > V_From : Tick.Value < V_From;
    Tick.Position = Past_To ? To : From;
    for (size_t K = 1; K < Knots.size(); ++K) {
      const double A = Values[K - 1];
      const double B = Values[K];
      if (A == B || Tick.Value < std::min(A, B) || Tick.Value > std::max(A, B))
        continue;
      Tick.Position = Knots[K - 1] + (Tick.Value - A) / (B - A) * (Knots[K] - Knots[K - 1]);
      break;
    }
  }
  return Ticks;
}
