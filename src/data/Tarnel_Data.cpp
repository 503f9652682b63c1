#include "Tarnel_Data.h"

#include <algorithm>
#include <iterator>

#include "platform/system/Virtual_Memory.h"

TQex_File_Header Qex_File_Header{};
int32_t Channels_Para_Fct[Nb_Channels_Max * Nb_Para_Fct + 1]{};
int32_t File_Size_In_Bytes = 0;
std::string File_Type_Text;
std::string File_Version_Text;
int32_t Val_Version = 0;
int32_t Current_Channel = 0;
int32_t Acqui_IQ_Nprf = 0;
int32_t Acqui_IQ_Nb_Gates = 0;
int32_t Acqui_IQ_First_Gate = 0;
int32_t Sound_Speed = 0;
int32_t Skip_Gate = 0;
int32_t PRF_Periode_us = 0;
int32_t Div_Freq_AD = 0;
int32_t Periode_AD_ns = 0;
double Resolution_mm = 0;
int32_t Nb_Graphs = 0;
int32_t Data_Type = 0;
double Gate_Depth[Nb_IQ_Gates_Max + 1]{};
int32_t Nb_Gate_Depth = 0;
int32_t Nb_Blocks = 0;
int32_t Nb_Bytes_In_Profile = 0;
uint8_t* Ptr_Mem_Pro_Base = nullptr;
uint8_t* Ptr_Mem_Pro_Max = nullptr;

int32_t Selected_Block = 0;
int32_t Selected_Emi = 0;
int32_t Selected_Gate = 0;
int32_t Show_Mode = 0;
int32_t Save_Mode = 0;

std::vector<double> Val_I(Nbpts_Max + 1, 0.0);
std::vector<double> Val_Q(Nbpts_Max + 1, 0.0);
std::vector<double> Xvalues(Nbp_Graph_Max + 1, 0.0);

int32_t Cmd_Ctrl = 0;
TKw_Panel_V1* Current_Open_Panel[20 + 1]{};
int32_t Current_Open_Panel_Indice = 0;
int32_t Exit_Panel = 0;
TXY_Graph_V4* XY_Graph = nullptr;
TOpenDialog* OpenDialog = nullptr;

std::string Prog_Dir;
std::string File_Name;
TData_Cfg Data_Cfg{};
std::string Last_Used_Directory;
std::string Last_Used_FileName;
std::string Last_Used_FileName_WithExt;
std::string Saved_Last_Used_Directory;
std::string Saved_Last_Used_FileName;
std::string Path_And_File_NameExt;
std::string Path_And_File_Name;
std::string Last_Saved_FileName_WithExt;
std::string Filters_Type;
TFile F_Binary_Handle;
TFile F_Asci_Handle;
uint8_t File_Memory_Buffer[65536 + 1]{};

TData_State Data_State;

void Reset_Shared_State() {
  if (Ptr_Mem_Pro_Base != nullptr)
    Virtual_Free(Ptr_Mem_Pro_Base);
  // A fresh process holds no memory kept for reuse either.
  Virtual_Release_Kept();
  Ptr_Mem_Pro_Base = nullptr;
  Ptr_Mem_Pro_Max = nullptr;
  for (TFile* F : {&F_Binary_Handle, &F_Asci_Handle})
    *F = TFile();

  Qex_File_Header = {};
  std::fill(std::begin(Channels_Para_Fct), std::end(Channels_Para_Fct), 0);
  File_Size_In_Bytes = 0;
  File_Type_Text.clear();
  File_Version_Text.clear();
  Val_Version = 0;
  Current_Channel = 0;
  Acqui_IQ_Nprf = 0;
  Acqui_IQ_Nb_Gates = 0;
  Acqui_IQ_First_Gate = 0;
  Sound_Speed = 0;
  Skip_Gate = 0;
  PRF_Periode_us = 0;
  Div_Freq_AD = 0;
  Periode_AD_ns = 0;
  Resolution_mm = 0;
  Nb_Graphs = 0;
  Data_Type = 0;
  std::fill(std::begin(Gate_Depth), std::end(Gate_Depth), 0.0);
  Nb_Gate_Depth = 0;
  Nb_Blocks = 0;
  Nb_Bytes_In_Profile = 0;

  Selected_Block = 0;
  Selected_Emi = 0;
  Selected_Gate = 0;
  Show_Mode = 0;
  Save_Mode = 0;

  Val_I.assign(Nbpts_Max + 1, 0.0);
  Val_Q.assign(Nbpts_Max + 1, 0.0);
  Xvalues.assign(Nbp_Graph_Max + 1, 0.0);

  Cmd_Ctrl = 0;
  std::fill(std::begin(Current_Open_Panel), std::end(Current_Open_Panel), nullptr);
  Current_Open_Panel_Indice = 0;
  Exit_Panel = 0;
  XY_Graph = nullptr;
  OpenDialog = nullptr;

  Prog_Dir.clear();
  File_Name.clear();
  Data_Cfg = {};
  Last_Used_Directory.clear();
  Last_Used_FileName.clear();
  Last_Used_FileName_WithExt.clear();
  Saved_Last_Used_Directory.clear();
  Saved_Last_Used_FileName.clear();
  Path_And_File_NameExt.clear();
  Path_And_File_Name.clear();
  Last_Saved_FileName_WithExt.clear();
  Filters_Type.clear();
  std::fill(std::begin(File_Memory_Buffer), std::end(File_Memory_Buffer), 0);

  Data_State = TData_State();
}
