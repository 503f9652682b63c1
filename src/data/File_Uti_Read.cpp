#include "File_Uti.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "File_Uti_Read_Area.h"
#include "Hooks.h"
#include "Tarnel_Data.h"
#include "Uti.h"
#include "platform/system/Files.h"
#include "platform/system/Int32.h"
#include "platform/system/Virtual_Memory.h"

namespace {

constexpr int32_t Header_Size = int32_t(sizeof(TQex_File_Header));
constexpr int64_t Max_File_Size = int64_t(INT32_MAX);
// The most samples a profile can hold: its size word is 16 bits, and 5 bytes before the
// samples and 8 after them are not samples.
constexpr int32_t Max_Samples_In_Profile = (UINT16_MAX - 5 - 8) / 4;

int32_t Refuse(const std::string& Why) {
  Data_Show_Info("NOT AN IQ FILE", "The selected file can not be used", Why, "", "Continue");
  return Read_Refused;
}

// Owns a fresh profile area until it is handed over to the shared state.
struct TArea_Guard {
  uint8_t* Block = nullptr;
  ~TArea_Guard() {
    if (Block != nullptr)
      Virtual_Free(Block);
  }
};

struct TPseudo_Profile {
  int32_t Nb_Graphs = 0;
  int32_t Data_Type = 0;
  int32_t Nb_Depths = 0;
  double Depths[Nb_IQ_Gates_Max + 1]{};
};

// Walks the graph descriptors; stops at the terminator or at the end of the pseudo profile.
TPseudo_Profile Walk_Descriptors(const std::vector<uint8_t>& Pseudo) {
  TPseudo_Profile R;
  const size_t End = Pseudo.size();
  size_t P = 2;
  while (P + 2 <= End) {
    uint16_t N = Read_Word(&Pseudo[P]);
    P += 2;
    if (N == 0 || P + 1 > End)
      break;
    R.Nb_Graphs += 1;
    R.Data_Type = Pseudo[P];
    P += 1;
    if (R.Data_Type == Data_Type_Depth_mm_10 && N / 2 >= 1) {
      size_t Count = N / 2;
      if (P + 2 * Count > End)
        break;
      for (size_t I = 1; I <= Count; ++I, P += 2)
        if (I <= size_t(Nb_IQ_Gates_Max)) {
          R.Depths[I] = Read_Word(&Pseudo[P]) / 10.0;
          R.Nb_Depths = std::max(R.Nb_Depths, int32_t(I));
        }
    }
  }
  return R;
}

// Every one of the first Nb profiles must hold its samples before the block number.
bool Profiles_Hold_Samples(const uint8_t* Base, int32_t Nb, int64_t Nb_Samples) {
  const int64_t Need = 5 + 4 * Nb_Samples + 8;
  size_t P = 0;
  for (int32_t K = 0; K < Nb; ++K) {
    uint16_t S = Read_Word(Base + P);
    if (int64_t(S) < Need)
      return false;
    P += S;
  }
  return true;
}

} // namespace

int32_t Read_File() {
  TFile F;
  File_Open(F, Path_And_File_NameExt);
  const int64_t Size = File_Size(F);

  TQex_File_Header Ident_Part{};
  File_Read(F, Ident_Part.Identificateur, Nb_Bytes_Identificateur);
  const std::string Type_Text =
      ByteArray_To_String(Ident_Part.Identificateur, Nb_Bytes_Identificateur, 0, 7);
  const std::string Version_Text =
      ByteArray_To_String(Ident_Part.Identificateur, Nb_Bytes_Identificateur, 8, 6);
  File_Seek(F, 0);

  if (Type_Text != BIQ_QEXA_File) {
    File_Size_In_Bytes = int32_t(std::min(Size, Max_File_Size));
    std::copy(std::begin(Ident_Part.Identificateur), std::end(Ident_Part.Identificateur),
              Qex_File_Header.Identificateur);
    File_Type_Text = Type_Text;
    File_Version_Text = Version_Text;
    Val_Version = ValVersion(Version_Text);
    File_Close(F);
    Data_Show_Info("NOT AN IQ FILE", "The selected file can not be used", "", "", "Continue");
    return Read_Not_IQ_File;
  }
  if (Size > Max_File_Size) {
    File_Close(F);
    return Refuse("The file is 2 GiB or larger");
  }

  auto Header = std::make_unique<TQex_File_Header>();
  File_Read(F, Header.get(), sizeof(TQex_File_Header));
  const int32_t* Para = Header->Channels_Para_Fct;
  auto Parameter = [Para](int32_t K) { return Para[K - 1]; };
  const int32_t New_Nprf = Parameter(Para_Acqui_IQ_Nprf);
  const int32_t New_Nb_Gates = Parameter(Para_Acqui_IQ_Nb_Gates);

  uint16_t Len_Word = 0;
  File_Read(F, &Len_Word, 2);
  const int32_t Nb_Bytes_In_Pseudo_Profile = Len_Word;
  if (Nb_Bytes_In_Pseudo_Profile < 2) {
    File_Close(F);
    return Refuse("Its pseudo profile is shorter than its length word");
  }
  if (Size <= int64_t(Header_Size) + Nb_Bytes_In_Pseudo_Profile) {
    File_Close(F);
    return Refuse("It holds no profile after its pseudo profile");
  }
  if (New_Nprf < 0 || New_Nb_Gates < 0) {
    File_Close(F);
    return Refuse("Its number of emissions or gates is negative");
  }
  // Larger counts cannot describe any profile, even with the other count 0; refused here, they
  // never reach the size products below nor a series of that length on display.
  if (New_Nprf > Max_Samples_In_Profile || New_Nb_Gates > Max_Samples_In_Profile) {
    File_Close(F);
    return Refuse("Its number of emissions or gates is larger than a profile can hold");
  }

  std::vector<uint8_t> Pseudo(static_cast<size_t>(Nb_Bytes_In_Pseudo_Profile));
  std::memcpy(Pseudo.data(), &Len_Word, 2);
  File_Read(F, Pseudo.data() + 2, Pseudo.size() - 2);
  const TPseudo_Profile Graphs = Walk_Descriptors(Pseudo);

  const int32_t Taille = int32_t(Size - Header_Size - Nb_Bytes_In_Pseudo_Profile);
  TArea_Guard Area;
  Area.Block = static_cast<uint8_t*>(Virtual_Alloc(size_t(Taille)));
  if (Area.Block == nullptr) {
    File_Close(F);
    Data_Show_Info("NOT ENOUGH MEMORY", "The selected file can not be loaded",
                   std::to_string(Taille) + " bytes could not be obtained", "", "Continue");
    return Read_No_Memory;
  }
  // A stop or an exception of the progress hook leaves the guard to release the new area.
  if (!Read_Profile_Area(F, int64_t(Header_Size) + Nb_Bytes_In_Pseudo_Profile, Area.Block,
                         Taille)) {
    File_Close(F);
    return Read_File_Stopped;
  }
  File_Close(F);

  const int32_t New_Nb_Blocks = Count_Blocks(Area.Block, Area.Block + (Taille - 1));
  // Loading it would drop the file on display for one that shows nothing.
  if (New_Nb_Blocks == 0)
    return Refuse("It holds no complete block");
  if (!Profiles_Hold_Samples(Area.Block, New_Nb_Blocks, int64_t(New_Nprf) * New_Nb_Gates))
    return Refuse("Its blocks are too small for " + std::to_string(New_Nprf) + " emissions of " +
                  std::to_string(New_Nb_Gates) + " gates");

  // The whole file is good: it replaces the loaded one.
  File_Size_In_Bytes = int32_t(Size);
  Qex_File_Header = *Header;
  File_Type_Text = Type_Text;
  File_Version_Text = Version_Text;
  Val_Version = ValVersion(Version_Text);
  for (int32_t K = 1; K <= Nb_Channels_Max * Nb_Para_Fct; ++K)
    Channels_Para_Fct[K] = Parameter(K);
  PRF_Periode_us = Parameter(Para_PRF_Periode_us);
  Skip_Gate = Parameter(Para_Skip_Gate);
  Sound_Speed = Parameter(Para_Sound_Speed);
  Current_Channel = Parameter(Para_Current_Channel);
  Acqui_IQ_Nprf = New_Nprf;
  Acqui_IQ_Nb_Gates = New_Nb_Gates;
  Acqui_IQ_First_Gate = Parameter(Para_Acqui_IQ_First_Gate);
  Div_Freq_AD = Parameter(Para_Div_Freq_AD);
  Periode_AD_ns = Mul_Wrap32(Div_Freq_AD, 5);
  Resolution_mm =
      double(Mul_Wrap32(Mul_Wrap32(Sound_Speed, Add_Wrap32(Skip_Gate, 1)), Periode_AD_ns)) /
      1000000.0;
  Nb_Graphs = Graphs.Nb_Graphs;
  Data_Type = Graphs.Data_Type;
  for (int32_t I = 1; I <= Graphs.Nb_Depths; ++I)
    Gate_Depth[I] = Graphs.Depths[I];
  Nb_Gate_Depth = Graphs.Nb_Depths;
  Replace_Profile_Area(Area.Block, Taille);
  Area.Block = nullptr;
  Nb_Bytes_In_Profile = Taille >= 2 ? Read_Word(Ptr_Mem_Pro_Base) : Ptr_Mem_Pro_Base[0];
  Nb_Blocks = New_Nb_Blocks;
  return 0;
}
