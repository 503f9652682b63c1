// rqmtool make-sample: a plausible acquisition of flow in a vessel. The Doppler phase turns
// from emission to emission, fastest at the centre of the vessel and pulsing from block to
// block; the vessel walls echo strongly and barely move, the tissue echo fades with depth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "Rqm_Writer.h"
#include "Tool.h"

namespace {

struct TSample_Shape {
  int32_t Blocks = 200;
  int32_t Emissions = 100;
  int32_t Gates = 64;
  uint32_t Seed = 1;
};

constexpr double Pi = 3.14159265358979323846;
constexpr int32_t First_Gate = 40;
constexpr int32_t Div_Freq_AD = 8;    // 40 ns per A/D sample
constexpr int32_t Sound_Speed = 1480; // m/s
constexpr int32_t PRF_Periode_us = 128;

int16_t Clip(double V) {
  return int16_t(std::clamp(std::lround(V), -32768L, 32767L));
}

TRqm_Writer Make_Writer(const TSample_Shape& S) {
  TRqm_Writer W;
  W.Param(6, PRF_Periode_us)
      .Param(11, 0)
      .Param(20, Sound_Speed)
      .Param(84, 1)
      .Param(93, First_Gate)
      .Param(121, Div_Freq_AD)
      .Emissions(S.Emissions)
      .Gates(S.Gates);
  W.Descriptor(uint16_t(std::min(4 * S.Emissions * S.Gates, 65535)), 29);
  // Depths in tenths of a millimetre, one per gate.
  const double Gate_Mm = Sound_Speed * 5.0 * Div_Freq_AD / 1e6;
  std::vector<uint16_t> Depths;
  for (int32_t G = 0; G < S.Gates; ++G)
    Depths.push_back(uint16_t(std::lround((First_Gate + G) * Gate_Mm * 10)));
  W.Depths(Depths);

  const double Lumen_Start = 0.3 * S.Gates, Lumen_End = 0.75 * S.Gates;
  const double Centre = (Lumen_Start + Lumen_End) / 2, Radius = (Lumen_End - Lumen_Start) / 2;
  auto Random = std::make_shared<std::mt19937>(S.Seed);
  auto Noise = std::make_shared<std::normal_distribution<double>>(0.0, 40.0);
  // Fixed phases of the stationary echoes, one per gate.
  auto Tissue_Phase = std::make_shared<std::vector<double>>();
  std::uniform_real_distribution<double> Any_Phase(0, 2 * Pi);
  for (int32_t G = 0; G < S.Gates; ++G)
    Tissue_Phase->push_back(Any_Phase(*Random));

  W.Sample_Fn([=](int32_t P, int32_t E, int32_t G) {
    const double Gate = G - 0.5;
    const double R = (Gate - Centre) / Radius;
    const double Pulse = 0.6 + 0.4 * std::sin(2 * Pi * P / 50.0);
    double I = 0, Q = 0;
    if (std::abs(R) < 1) {
      // Blood: parabolic velocity, phase step per emission up to about 0.5 rad.
      const double Step = 0.5 * Pulse * (1 - R * R);
      const double Phase = Step * (E - 1) + (*Tissue_Phase)[size_t(G - 1)];
      const double Amp = 1500 + 500 * std::cos(Pi * R);
      I += Amp * std::cos(Phase);
      Q += Amp * std::sin(Phase);
    }
    // Walls: strong, almost still echoes at the edges of the lumen.
    const double Wall = std::exp(-std::pow(std::abs(R) - 1.0, 2) * Radius * Radius / 2.0);
    // Tissue: fading with depth, with a slow clutter motion.
    const double Tissue = 6000 * std::exp(-Gate / (0.5 * S.Gates)) * (std::abs(R) >= 1 ? 1 : 0.1);
    const double Clutter = (*Tissue_Phase)[size_t(G - 1)] + 0.01 * (E - 1);
    I += (14000 * Wall + Tissue) * std::cos(Clutter);
    Q += (14000 * Wall + Tissue) * std::sin(Clutter);
    return TRqm_Sample{Clip(I + (*Noise)(*Random)), Clip(Q + (*Noise)(*Random))};
  });
  for (int32_t B = 1; B <= S.Blocks; ++B)
    W.Profile(uint16_t(B));
  return W;
}

} // namespace

int Run_Make_Sample(const TArgs& Args) {
  TCommand_Line Line;
  const std::string Problem =
      Read_Command_Line(Args, {"--blocks=", "--emissions=", "--gates=", "--seed="}, Line);
  if (Line.Help)
    return Command_Help("make-sample");
  if (!Problem.empty())
    return Usage(Problem);
  if (Line.Files.size() > 1)
    return Usage("unexpected argument \"" + Line.Files[1] + "\"");
  TSample_Shape S;
  struct TCount {
    const char* Name;
    long long Max;
    int32_t* Value;
  };
  for (const TCount& C :
       {TCount{"--blocks", 65535, &S.Blocks}, TCount{"--emissions", 16380, &S.Emissions},
        TCount{"--gates", 16380, &S.Gates}}) {
    long long V = 0;
    if (!Line.Has(C.Name))
      continue;
    if (!Parse_Int(Line.Value(C.Name), 1, C.Max, V))
      return Usage(std::string(C.Name) + " takes a number from 1 to " + std::to_string(C.Max));
    *C.Value = int32_t(V);
  }
  if (Line.Has("--seed")) {
    long long V = 0;
    if (!Parse_Int(Line.Value("--seed"), 0, 4294967295LL, V))
      return Usage("--seed takes a number from 0 to 4294967295");
    S.Seed = uint32_t(V);
  }
  const std::string Out = Line.Files.empty() ? "" : Line.Files[0];
  if (Out.empty())
    return Usage("make-sample needs an output file");
  // A profile's size is a 16-bit word: samples, 5 bytes before them and 8 after.
  if (13 + 4LL * S.Emissions * S.Gates > 65535)
    return Usage("emissions x gates must be at most 16380, so that a block fits its size word");
  const int64_t Size = 31268 + 2 + 3 + 3 + 2 * int64_t(S.Gates) + 2 +
                       int64_t(S.Blocks) * (13 + 4LL * S.Emissions * S.Gates);
  if (Size > INT32_MAX)
    return Usage("the file would reach 2 GiB; ask for fewer blocks");
  Make_Writer(S).Write(Out);
  std::printf("%s: %d blocks of %d emissions x %d gates, %lld bytes\n", Out.c_str(), S.Blocks,
              S.Emissions, S.Gates, static_cast<long long>(Size));
  return 0;
}
