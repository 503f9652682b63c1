#include "Reader_Variables.h"

#include "data/Tarnel_Data.h"

std::vector<TReader_Variable> Reader_Variables() {
  return {
      {"File_Size_In_Bytes", File_Size_In_Bytes},
      {"File_Type_Text", File_Type_Text},
      {"File_Version_Text", File_Version_Text},
      {"Val_Version", Val_Version},
      {"Current_Channel", Current_Channel},
      {"Acqui_IQ_Nprf", Acqui_IQ_Nprf},
      {"Acqui_IQ_Nb_Gates", Acqui_IQ_Nb_Gates},
      {"Acqui_IQ_First_Gate", Acqui_IQ_First_Gate},
      {"Sound_Speed", Sound_Speed},
      {"Skip_Gate", Skip_Gate},
      {"PRF_Periode_us", PRF_Periode_us},
      {"Div_Freq_AD", Div_Freq_AD},
      {"Periode_AD_ns", Periode_AD_ns},
      {"Resolution_mm", Resolution_mm},
      {"Nb_Graphs", Nb_Graphs},
      {"Data_Type", Data_Type},
      {"Gate_Depth", std::vector<double>(Gate_Depth + 1, Gate_Depth + 1 + Nb_Gate_Depth)},
      {"Nb_Bytes_In_Profile", Nb_Bytes_In_Profile},
      {"Nb_Blocks", Nb_Blocks},
  };
}
