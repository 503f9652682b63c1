#include "Doppler_Csv.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "Analysis_State.h"
#include "data/File_Uti.h"
#include "data/Hooks.h"
#include "data/Tarnel_Data.h"
#include "data/Uti.h"
#include "platform/system/Output_File.h"
#include "platform/system/Paths.h"

namespace {

// Six significant digits with a '.' whatever the user's locale: the file is read by programs.
std::string Csv_Number(const std::optional<double>& Value) {
  if (!Value)
    return "";
  char Text[32];
  // Adding 0.0 turns -0 into 0.
  const auto Result =
      std::to_chars(Text, Text + sizeof(Text), *Value + 0.0, std::chars_format::general, 6);
  return std::string(Text, Result.ptr);
}

void Write_Line(TOutput_File& F, const std::string& Line) {
  F.Write(Line);
  F.Write("\r\n");
}

} // namespace

void Write_Doppler_Csv(const std::string& Stem, const TFlow_Profile& Profile) {
  TOutput_File F(Stem + ".CSV");
  Write_Line(F, "gate,power_db,phase_rad,doppler_hz,width_hz");
  for (size_t G = 0; G < Profile.Estimates.size(); ++G) {
    const TFlow_Estimate& E = Profile.Estimates[G];
    Write_Line(F, std::to_string(G + 1) + "," + Csv_Number(E.Power_Db) + "," +
                      Csv_Number(E.Phase_Rad) + "," + Csv_Number(E.Doppler_Hz) + "," +
                      Csv_Number(E.Width_Hz));
  }
  F.Commit();
}

void Save_Doppler_Profile_On_File() {
  std::string Chosen;
  if (!Data_Open_Dialog(Last_Used_Directory, Chosen))
    return;
  Last_Saved_FileName_WithExt = Chosen;
  Path_And_File_Name = RemoveFileExtension(Last_Saved_FileName_WithExt);
  const std::string Name = Path_And_File_Name + ".CSV";
  if (!Confirm_Outputs({Name}))
    return;
  Write_Doppler_Csv(Path_And_File_Name, Analysis_State.Doppler_Values);
  Data_Show_Info("Doppler profile saved on file", Names_Text({Name}),
                 "in " + Extract_File_Path(Path_And_File_Name), "", "Continue");
}
