// The sonogram as a table: one row per frequency, one column per block.
#include <cmath>
#include <cstdio>

#include "Sonogram.h"
#include "Tool.h"
#include "platform/system/Files.h"

void Write_Sonogram_Csv(const TSonogram& Sonogram, const std::string& Path) {
  TFile F;
  File_Create(F, Path);
  try {
    std::string Text = "frequency_hz";
    for (int32_t B = Sonogram.First_Block; B <= Sonogram.Last_Block; ++B)
      Text += "," + std::to_string(B);
    Text += "\n";
    char Cell[32];
    for (int32_t K = 0; K < Sonogram.Nfft; ++K) {
      Text += Json_Number(Sonogram.Frequency_Hz(K));
      for (int32_t B = 0; B < Sonogram.Nb_Blocks(); ++B) {
        const float V = Sonogram.At(B, K);
        if (std::isfinite(V)) {
          std::snprintf(Cell, sizeof(Cell), ",%.3f", double(V));
          Text += Cell;
        } else {
          Text += ",";
        }
      }
      Text += "\n";
      // Written a few rows at a time: a long sonogram need not be held twice.
      if (Text.size() > (1u << 20) || K + 1 == Sonogram.Nfft) {
        File_Write(F, Text.data(), Text.size());
        Text.clear();
      }
    }
    File_Close(F);
  } catch (const EInOutError&) {
    F = TFile();
    Remove_Unfinished(Path);
    throw;
  }
}
