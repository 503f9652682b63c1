// Files of known signals for the flow analysis: every sample is a function of its block,
// emission and gate, rounded to 16 bits, and the noise is seeded.
#pragma once

#include "Data_Fixture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "analysis/Flow_Settings.h"

inline constexpr double Pi = 3.14159265358979323846;

// z of gate G (from 1) at emission E (from 1) in block B (from 1).
using TSignal = std::function<std::complex<double>(int32_t B, int32_t E, int32_t G)>;

struct TFlow_Shape {
  int32_t Nprf = 64;
  int32_t Nb_Gates = 1;
  int32_t Nb_Blocks = 1;
  int32_t Periode_us = 100;
  int32_t Sound_Speed = 1540;
};

// The nearest 16-bit values, saturated.
inline TRqm_Sample Sample_Of(std::complex<double> Z) {
  const auto Round = [](double V) { return int16_t(std::clamp(std::lround(V), -32768L, 32767L)); };
  return {Round(Z.real()), Round(Z.imag())};
}

// A e^{j (2 pi F (E - 1) T + Phase)}: the phase grows by 2 pi F T from one emission to the next.
inline std::complex<double> Tone(double A, double F_Hz, int32_t Periode_us, int32_t E,
                                 double Phase = 0) {
  return std::polar(A, 2 * Pi * F_Hz * Periode_us * 1e-6 * (E - 1) + Phase);
}

// Complex Gaussian noise, each part of deviation 1, drawn from a hash of the seed and the place:
// the same whatever order the samples are written in.
inline std::complex<double> Noise(uint64_t Seed, int32_t B, int32_t E, int32_t G) {
  uint64_t X = Seed * 0x9E3779B97F4A7C15ull ^ (uint64_t(uint32_t(B)) << 40) ^
               (uint64_t(uint32_t(E)) << 20) ^ uint64_t(uint32_t(G));
  const auto Next = [&X] {
    // splitmix64
    uint64_t Z = (X += 0x9E3779B97F4A7C15ull);
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return double((Z ^ (Z >> 31)) >> 11) * 0x1.0p-53;
  };
  const double U1 = 1 - Next(), U2 = Next();
  return std::polar(std::sqrt(-2 * std::log(U1)), 2 * Pi * U2);
}

// The samples of one block laid out as in a profile, one byte past an even address as in a
// loaded file; Samples() is the first.
class TBlock_Bytes {
public:
  TBlock_Bytes(int32_t Nprf, int32_t Nb_Gates,
               const std::function<TRqm_Sample(int32_t, int32_t)>& Z)
      : FBytes(1 + 4 * size_t(Nprf) * size_t(Nb_Gates)) {
    for (int32_t E = 1; E <= Nprf; ++E)
      for (int32_t G = 1; G <= Nb_Gates; ++G) {
        const TRqm_Sample S = Z(E, G);
        uint8_t* P = &FBytes[1 + 4 * (size_t(E - 1) * size_t(Nb_Gates) + size_t(G - 1))];
        std::memcpy(P, &S.I, 2);
        std::memcpy(P + 2, &S.Q, 2);
      }
  }
  const uint8_t* Samples() const { return FBytes.data() + 1; }

private:
  std::vector<uint8_t> FBytes;
};

class Flow_Test : public Data_Test {
protected:
  // The header of a file of S's shape whose samples are Z.
  static TRqm_Writer Signal_Writer(const TFlow_Shape& S, const TSignal& Z) {
    TRqm_Writer W;
    W.Param(6, S.Periode_us).Param(20, S.Sound_Speed).Emissions(S.Nprf).Gates(S.Nb_Gates);
    W.Sample_Fn([Z](int32_t P, int32_t E, int32_t G) { return Sample_Of(Z(P + 1, E, G)); });
    return W;
  }

  int32_t Load_Signal(const TFlow_Shape& S, const TSignal& Z) {
    return Load(Signal_Writer(S, Z).Profiles(S.Nb_Blocks));
  }

  static TFlow_Settings Wall(int32_t Degree) {
    TFlow_Settings S;
    S.Wall_Degree = Degree;
    return S;
  }
};
