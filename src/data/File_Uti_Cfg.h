// The configuration file "Tarnel.Cfg": the window's place and the user's working state.
#pragma once

#include <cstdint>

// The window's top, left and client size, as stored in the configuration.
struct TWindow_Place {
  int32_t Top = 0;
  int32_t Left = 0;
  int32_t Client_Width = 0;
  int32_t Client_Height = 0;
};

// At window creation: File_Name := Prog_Dir + "Tarnel.Cfg", its first 168 bytes into Data_Cfg;
// when that fails, the defaults are written (the client size is the window's at creation).
void Load_Cfg_File(int32_t Client_Width, int32_t Client_Height);
// Fills Data_Cfg with the defaults and writes File_Name: 0 written, 1 not written.
int32_t Create_Default_Cfg_File(int32_t Client_Width, int32_t Client_Height);
// Applies Data_Cfg to the shared state and returns the window's place. A show mode other than
// 1, 2 or 3 becomes 1 and selections below 1 become 1; Data_Cfg itself is left as read.
TWindow_Place Read_Cfg_File();
// The shared state and the window's place into Data_Cfg; no file access.
void Save_Cfg_File(const TWindow_Place& Place);
// At window close: Save_Cfg_File, then the first 168 bytes of File_Name rewritten when the
// file exists. A failure to write raises EInOutError.
void End_And_Close(const TWindow_Place& Place);
