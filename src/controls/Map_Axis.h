// The axes of the map view: values at the cells' centres, the ticks between two places along
// the cells, and the ticks of a plain linear scale (the colour bar).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One tick of a map axis: its value, its place in cells from the first cell's leading edge, and
// its label.
struct TMap_Tick {
  double Value = 0;
  double Position = 0;
  std::string Label;
};

// A map axis: Nb cells whose values lie at their centres. Between centres the axis is linear;
// before the first and after the last it goes on with the spacing of the two cells at that end
// (half a unit on either side of a lone cell).
class TMap_Axis {
public:
  TMap_Axis() = default;
  // Whole: the values are labels of whole things (blocks, gates): no tick step below 1.
  TMap_Axis(std::vector<double> Centres, bool Whole);

  int32_t Nb() const { return static_cast<int32_t>(FCentres.size()); }
  // The value at Position, in cells from the first cell's leading edge.
  double Value_At(double Position) const;
  // Ticks at round values between the positions From and To (From < To), by the graph's tick
  // rule for about Nb_Tic intervals, with plain labels of as many decimals as the step needs.
  std::vector<TMap_Tick> Ticks(double From, double To, int32_t Nb_Tic) const;

private:
  std::vector<double> FCentres;
  bool FWhole = false;
};

// Ticks of a plain linear scale from Vmin to Vmax by the graph's tick rule (both ends included),
// with labels of as many decimals as the step needs; Position is the value itself.
std::vector<TMap_Tick> Scale_Ticks(double Vmin, double Vmax, int32_t Nb_Tic, bool Whole);
