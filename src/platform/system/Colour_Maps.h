// Colour maps as pure tables, for every picture of the program: no Qt, no data.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Moreland's cool-warm diverging map (K. Moreland, "Diverging Color Maps for Scientific
// Visualization", Advances in Visual Computing, LNCS 5876, 92-103, 2009): the 33 colours of
// the paper's table as 0xRRGGBB, from blue through a neutral grey to red. Its lightness falls
// evenly from the grey to either end and is the same at equal distances either side, so that
// a value and its opposite stand out alike.
inline constexpr uint32_t Cool_Warm_Table[33] = {
    0x3b4cc0, 0x445acc, 0x4d68d7, 0x5775e1, 0x6282ea, 0x6c8ef1, 0x779af7, 0x82a5fb, 0x8db0fe,
    0x98b9ff, 0xa3c2ff, 0xaec9fd, 0xb8d0f9, 0xc2d5f4, 0xccd9ee, 0xd5dbe6, 0xdddddd, 0xe5d8d1,
    0xecd3c5, 0xf1ccb9, 0xf5c4ad, 0xf7bba0, 0xf7b194, 0xf7a687, 0xf49a7b, 0xf18d6f, 0xec7f63,
    0xe57058, 0xde604d, 0xd55042, 0xcb3e38, 0xc0282f, 0xb40426,
};

// Cells without a value: a grey darker than the cool-warm map's own neutral grey, without its
// hue.
inline constexpr uint32_t Map_Invalid_Rgb = 0x808080;

// The cool-warm colour of X in [-1, 1] (clamped; NaN gives the neutral grey of 0): -1 blue, 0
// grey, 1 red, linear between the table's colours.
inline uint32_t Cool_Warm(double X) {
  const double T = std::isnan(X) ? 16.0 : (std::clamp(X, -1.0, 1.0) + 1) * 16;
  const int K = std::min(31, int(T));
  const double F = T - K;
  uint32_t Colour = 0;
  for (int Shift = 16; Shift >= 0; Shift -= 8) {
    const double A = (Cool_Warm_Table[K] >> Shift) & 0xff,
                 B = (Cool_Warm_Table[K + 1] >> Shift) & 0xff;
    Colour |= uint32_t(A + (B - A) * F + 0.5) << Shift;
  }
  return Colour;
}
