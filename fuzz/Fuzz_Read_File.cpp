// Any bytes as an acquisition file: the reader must refuse or load them, and every extraction
// and flow estimate at the edges of the ranges must stay inside the profile area.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "analysis/Flow_Map.h"
#include "analysis/Flow_Profile.h"
#include "data/Compute.h"
#include "data/File_Uti.h"
#include "data/Hooks.h"
#include "data/Tarnel_Data.h"
#include "data/Uti.h"
#include "platform/system/Files.h"

namespace {

const std::string& Input_Path() {
  static const std::string Path = "/tmp/tarnel_fuzz_read_" + std::to_string(::getpid()) + ".rqm";
  return Path;
}

void Extract_At_The_Edges() {
  const int32_t Blocks[] = {0, 1, Nb_Blocks, Nb_Blocks + 1};
  const int32_t Emis[] = {0, 1, Acqui_IQ_Nprf, Acqui_IQ_Nprf + 1};
  const int32_t Gates[] = {0, 1, Acqui_IQ_Nb_Gates, Acqui_IQ_Nb_Gates + 1};
  for (int32_t Mode : {1, 2, 3})
    for (int32_t B : Blocks)
      for (int K = 0; K < 4; ++K) {
        Show_Mode = Mode;
        Selected_Block = B;
        Selected_Emi = Emis[K];
        Selected_Gate = Gates[K];
        Get_IQ_Values();
        if (Check_Selections())
          Get_IQ_Values();
      }
  TFlow_Settings Filtered;
  Filtered.Wall_Degree = 2;
  Filtered.Average = 3;
  Filtered.Gate_Average = 3;
  TFlow_Profile Profile;
  TFlow_Map Map;
  for (int32_t B : Blocks) {
    Get_Flow_Profile(B, B, {}, Profile);
    Get_Flow_Profile(B, Nb_Blocks, Filtered, Profile);
    Get_Flow_Map(B, Nb_Blocks, Filtered, Map, {}, 1);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static bool Ready = [] {
    Set_Show_Info_Hook([](auto&&...) { return 1; });
    return true;
  }();
  (void)Ready;
  if (FILE* F = std::fopen(Input_Path().c_str(), "wb")) {
    std::fwrite(Data, 1, Size, F);
    std::fclose(F);
  } else {
    return 0;
  }
  Path_And_File_NameExt = Input_Path();
  try {
    if (Read_File() == 0 && Get_Nb_Blocks_In_Memory() != Nb_Blocks)
      __builtin_trap();
  } catch (const EInOutError&) {
  }
  Extract_At_The_Edges();
  return 0;
}
