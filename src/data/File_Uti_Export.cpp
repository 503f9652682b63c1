#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Compute.h"
#include "File_Uti.h"
#include "Hooks.h"
#include "Tarnel_Data.h"
#include "Uti.h"

namespace {

int16_t Sample_Value(const std::vector<double>& Series, int32_t I) {
  const double V = size_t(I) < Series.size() ? Series[size_t(I)] : 0.0;
  return int16_t(std::clamp(std::nearbyint(V), -32768.0, 32767.0));
}

} // namespace

int32_t Nb_Values_On_Display() {
  if (!Samples_Loaded())
    return 0;
  if (Show_Mode == Show_Mode_Emission)
    return std::max(Acqui_IQ_Nb_Gates, 0);
  if (Show_Mode == Show_Mode_Gate)
    return std::max(Acqui_IQ_Nprf, 0);
  return 0;
}

void Write_IQ_Files(const std::string& Stem, int32_t Mode, int32_t N) {
  const std::string Bin_Name = Stem + ".BIN";
  const std::string Asc_Name = Stem + ".ASC";
  std::vector<std::string> Created;
  try {
    if (Mode & Save_Mode_Binary) {
      File_Create(F_Binary_Handle, Bin_Name);
      Created.push_back(Bin_Name);
    }
    if (Mode & Save_Mode_Text) {
      File_Create(F_Asci_Handle, Asc_Name);
      Created.push_back(Asc_Name);
    }
    for (int32_t I = 1; I <= N; ++I) {
      const int16_t Vi = Sample_Value(Val_I, I);
      const int16_t Vq = Sample_Value(Val_Q, I);
      if (F_Binary_Handle.Is_Open()) {
        File_Write(F_Binary_Handle, &Vi, 2);
        File_Write(F_Binary_Handle, &Vq, 2);
      }
      if (F_Asci_Handle.Is_Open()) {
        const std::string Line = std::to_string(Vi) + "\t" + std::to_string(Vq) + "\r\n";
        String_To_ByteArray(Line, &File_Memory_Buffer[1], 65536);
        File_Write(F_Asci_Handle, &File_Memory_Buffer[1], Line.size());
      }
    }
    File_Close(F_Binary_Handle);
    File_Close(F_Asci_Handle);
  } catch (const EInOutError&) {
    // A truncated export must not be left looking complete.
    for (TFile* F : {&F_Binary_Handle, &F_Asci_Handle})
      try {
        File_Close(*F);
      } catch (const EInOutError&) {
      }
    for (const std::string& Name : Created)
      std::remove(Name.c_str());
    throw;
  }
}

void Save_IQ_Values_On_File() {
  // The profile is a table of its own: the file types of the IQ series do not apply.
  if (Show_Mode == Show_Mode_Doppler) {
    Save_Doppler_Profile_On_File();
    return;
  }
  if ((Save_Mode & (Save_Mode_Binary | Save_Mode_Text)) == 0) {
    Data_Show_Info("No file type defined", "Select a file type", "", "", "Continue");
    return;
  }
  // Val_I and Val_Q may still hold an earlier file's series: they are not this file's to save.
  if ((Show_Mode == Show_Mode_Emission || Show_Mode == Show_Mode_Gate) &&
      Nb_Values_On_Display() == 0) {
    Data_Show_Info("Nothing to save", "No IQ values are on display", "", "", "Continue");
    return;
  }
  std::string Chosen;
  if (!Data_Open_Dialog(Last_Used_Directory, Chosen))
    return;
  Last_Saved_FileName_WithExt = Chosen;
  Path_And_File_Name = RemoveFileExtension(Last_Saved_FileName_WithExt);
  Write_IQ_Files(Path_And_File_Name, Save_Mode, Nb_Values_On_Display());
  Data_Show_Info("IQ Values saved on file", "", "", "", "Continue");
}
