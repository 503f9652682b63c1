#include "File_Uti_Cfg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Tarnel_Data.h"
#include "platform/system/Code_Page.h"
#include "platform/system/Files.h"

namespace {

std::string From_Field(const TShort_String_64& Field) {
  const size_t Length = std::min<size_t>(Field.Length, sizeof(Field.Chars));
  return Ansi_To_Utf8(std::string_view(reinterpret_cast<const char*>(Field.Chars), Length));
}

// Only the characters are written: bytes after them keep what the record held.
void To_Field(TShort_String_64& Field, const std::string& Text) {
  std::string Bytes = Utf8_To_Ansi(Text);
  if (Bytes.size() > sizeof(Field.Chars))
    Bytes.resize(sizeof(Field.Chars));
  Field.Length = uint8_t(Bytes.size());
  std::memcpy(Field.Chars, Bytes.data(), Bytes.size());
}

} // namespace

void Load_Cfg_File(int32_t Client_Width, int32_t Client_Height) {
  File_Name = Prog_Dir + Data_Cfg_File_Name;
  try {
    TFile F;
    File_Open(F, File_Name);
    TData_Cfg Read{};
    File_Read(F, &Read, sizeof(Read));
    File_Close(F);
    Data_Cfg = Read;
  } catch (const EInOutError&) {
    Create_Default_Cfg_File(Client_Width, Client_Height);
  }
}

int32_t Create_Default_Cfg_File(int32_t Client_Width, int32_t Client_Height) {
  Data_Cfg.Scr_Top = 50;
  Data_Cfg.Scr_Left = 50;
  Data_Cfg.Scr_Width = Client_Width - 100;
  Data_Cfg.Scr_Height = Client_Height - 50;
  To_Field(Data_Cfg.Last_Used_Directory, "d:\\data");
  To_Field(Data_Cfg.Last_Used_FileName, "qexdata.rqm");
  Data_Cfg.Show_Mode = Show_Mode_Emission;
  Data_Cfg.Selected_Emi = 1;
  Data_Cfg.Selected_Gate = 1;
  Data_Cfg.Selected_Block = 1;
  Data_Cfg.Save_Mode = Save_Mode_Text | Save_Range_All;
  try {
    TFile F;
    File_Create(F, File_Name);
    File_Write(F, &Data_Cfg, sizeof(Data_Cfg));
    File_Close(F);
  } catch (const EInOutError&) {
    return 1;
  }
  return 0;
}

TWindow_Place Read_Cfg_File() {
  TWindow_Place Place{Data_Cfg.Scr_Top, Data_Cfg.Scr_Left, Data_Cfg.Scr_Width, Data_Cfg.Scr_Height};
  Last_Used_Directory = From_Field(Data_Cfg.Last_Used_Directory);
  Last_Used_FileName = From_Field(Data_Cfg.Last_Used_FileName);
  Show_Mode = Data_Cfg.Show_Mode >= Show_Mode_Emission && Data_Cfg.Show_Mode <= Show_Mode_Doppler
                  ? Data_Cfg.Show_Mode
                  : Show_Mode_Emission;
  Selected_Emi = std::max(Data_Cfg.Selected_Emi, 1);
  Selected_Gate = std::max(Data_Cfg.Selected_Gate, 1);
  Selected_Block = std::max(Data_Cfg.Selected_Block, 1);
  Save_Mode = Data_Cfg.Save_Mode;
  return Place;
}

void Save_Cfg_File(const TWindow_Place& Place) {
  Data_Cfg.Scr_Top = Place.Top;
  Data_Cfg.Scr_Left = Place.Left;
  Data_Cfg.Scr_Width = Place.Client_Width;
  Data_Cfg.Scr_Height = Place.Client_Height;
  To_Field(Data_Cfg.Last_Used_Directory, Last_Used_Directory);
  To_Field(Data_Cfg.Last_Used_FileName, Last_Used_FileName);
  Data_Cfg.Show_Mode = Show_Mode;
  Data_Cfg.Selected_Emi = Selected_Emi;
  Data_Cfg.Selected_Gate = Selected_Gate;
  Data_Cfg.Selected_Block = Selected_Block;
  Data_Cfg.Save_Mode = Save_Mode;
}

void End_And_Close(const TWindow_Place& Place) {
  Save_Cfg_File(Place);
  File_Name = Prog_Dir + Data_Cfg_File_Name;
  if (!File_Exists(File_Name))
    return;
  TFile F;
  File_Open(F, File_Name);
  File_Write(F, &Data_Cfg, sizeof(Data_Cfg));
  File_Close(F);
}
