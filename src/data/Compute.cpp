#include "Compute.h"

#include <algorithm>
#include <cstdint>

#include "Tarnel_Data.h"
#include "Uti.h"

namespace {

int32_t Clamp_Selection(int32_t Value, int32_t Count) {
  return std::clamp(Value, 1, std::max(Count, 1));
}

void Ensure_Room(std::vector<double>& Series, int32_t N) {
  if (Series.size() < size_t(N) + 1)
    Series.resize(size_t(N) + 1, 0.0);
}

} // namespace

bool Check_Selections() {
  Selected_Block = Clamp_Selection(Selected_Block, Nb_Blocks);
  Selected_Emi = Clamp_Selection(Selected_Emi, Acqui_IQ_Nprf);
  Selected_Gate = Clamp_Selection(Selected_Gate, Acqui_IQ_Nb_Gates);
  return Ptr_Mem_Pro_Base != nullptr && Nb_Blocks > 0 && Acqui_IQ_Nprf > 0 && Acqui_IQ_Nb_Gates > 0;
}

void Get_IQ_Values() {
  if (Ptr_Mem_Pro_Base == nullptr || Ptr_Mem_Pro_Max < Ptr_Mem_Pro_Base)
    return;
  if (Show_Mode != 1 && Show_Mode != 2)
    return;
  const int32_t Nprf = Acqui_IQ_Nprf;
  const int32_t Nb_Gates = Acqui_IQ_Nb_Gates;
  if (Nprf <= 0 || Nb_Gates <= 0 || Selected_Block < 1 || Selected_Block > Nb_Blocks)
    return;
  if (Show_Mode == 1 && (Selected_Emi < 1 || Selected_Emi > Nprf))
    return;
  if (Show_Mode == 2 && (Selected_Gate < 1 || Selected_Gate > Nb_Gates))
    return;

  const size_t Area = size_t(Ptr_Mem_Pro_Max - Ptr_Mem_Pro_Base) + 1;
  // Find the block by walking the size words; every step stays inside the area.
  size_t P = 0;
  for (int32_t I = 1; I != Selected_Block; ++I) {
    if (Area - P < 2)
      return;
    uint16_t S = Read_Word(Ptr_Mem_Pro_Base + P);
    if (S == 0 || S > Area - P)
      return;
    Nb_Bytes_In_Profile = S;
    P += S;
  }
  if (Area - P < 2)
    return;
  const size_t Profile_Size = std::min<size_t>(Read_Word(Ptr_Mem_Pro_Base + P), Area - P);
  // The samples end before the block number, 8 bytes before the profile's end.
  const uint64_t Samples_End = 5 + 4 * uint64_t(Nprf) * uint64_t(Nb_Gates);
  if (Profile_Size < 8 || Samples_End > Profile_Size - 8)
    return;

  const uint8_t* Samples = Ptr_Mem_Pro_Base + P + 5;
  if (Show_Mode == 1) {
    Ensure_Room(Val_I, Nb_Gates);
    Ensure_Room(Val_Q, Nb_Gates);
    const size_t First = 4 * size_t(Nb_Gates) * size_t(Selected_Emi - 1);
    for (int32_t I = 1; I <= Nb_Gates; ++I) {
      const uint8_t* Q = Samples + First + 4 * size_t(I - 1);
      Val_I[size_t(I)] = Read_Int16(Q);
      Val_Q[size_t(I)] = Read_Int16(Q + 2);
    }
  } else {
    Ensure_Room(Val_I, Nprf);
    Ensure_Room(Val_Q, Nprf);
    const size_t First = 4 * size_t(Selected_Gate - 1);
    for (int32_t I = 1; I <= Nprf; ++I) {
      const uint8_t* Q = Samples + First + 4 * size_t(Nb_Gates) * size_t(I - 1);
      Val_I[size_t(I)] = Read_Int16(Q);
      Val_Q[size_t(I)] = Read_Int16(Q + 2);
    }
  }
}
