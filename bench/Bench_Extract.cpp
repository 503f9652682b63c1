// Extraction of one series from the last block of a long file, in both show modes, beside the
// same extraction from the first block (no walk). The extractor walks the size words from the
// first profile on every call, so the difference is the cost of that walk.
// usage: bench_extract [benchmark options]   (the file goes to the system's temporary directory)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "Long_File.h"
#include "data/Compute.h"
#include "data/File_Uti.h"
#include "data/Hooks.h"
#include "data/Rqm_Writer.h"
#include "data/Tarnel_Data.h"

namespace {

constexpr int32_t Nb_Profiles = 30000, Nprf = 50, Gates = 20;

void Make_File(const std::string& Path) {
  Write_Long_File(Path, TRqm_Writer().Emissions(Nprf).Gates(Gates).Depths({15, 30}), Nb_Profiles);
}

void Extract(benchmark::State& State, int32_t Mode, bool Last_Block) {
  Show_Mode = Mode;
  Selected_Block = Last_Block ? Nb_Blocks : 1;
  Selected_Emi = Nprf;
  Selected_Gate = Gates;
  for (auto _ : State) {
    Get_IQ_Values();
    benchmark::DoNotOptimize(Val_I.data());
    benchmark::ClobberMemory();
  }
  State.counters["blocks"] = Nb_Blocks;
  State.counters["values"] = Mode == 1 ? Gates : Nprf;
}

} // namespace

BENCHMARK_CAPTURE(Extract, one_emission_last_block, 1, true);
BENCHMARK_CAPTURE(Extract, one_gate_last_block, 2, true);
BENCHMARK_CAPTURE(Extract, one_emission_first_block, 1, false);
BENCHMARK_CAPTURE(Extract, one_gate_first_block, 2, false);

int main(int Argc, char** Argv) {
  const std::string Path =
      (std::filesystem::temp_directory_path() / "tarnel_bench_extract.rqm").string();
  Set_Show_Info_Hook([](auto&&...) { return 1; });
  try {
    Make_File(Path);
    Path_And_File_NameExt = Path;
    if (Read_File() != 0 || Nb_Blocks != Nb_Profiles)
      throw std::runtime_error("the file was not loaded whole");
  } catch (const std::exception& E) {
    std::fprintf(stderr, "bench_extract: %s\n", E.what());
    std::filesystem::remove(Path);
    return 1;
  }
  std::filesystem::remove(Path);
  std::printf("file: %d blocks of %d emissions x %d gates, %lld bytes of profiles\n", Nb_Blocks,
              Nprf, Gates, static_cast<long long>(Ptr_Mem_Pro_Max - Ptr_Mem_Pro_Base + 1));
  benchmark::Initialize(&Argc, Argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
