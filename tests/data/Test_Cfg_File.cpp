#include "Data_Fixture.h"
#include "File_Bytes.h"

#include <cstring>
#include <fstream>

#include "data/File_Uti_Cfg.h"
#include "platform/system/Files.h"

namespace {

void Write_Bytes(const std::string& Path, const std::string& Bytes) {
  std::ofstream F(Path, std::ios::binary | std::ios::trunc);
  F.write(Bytes.data(), std::streamsize(Bytes.size()));
}

class Cfg_Test : public Data_Test {
protected:
  void SetUp() override {
    Data_Test::SetUp();
    Prog_Dir = Dir.string() + "/";
    std::memset(&Data_Cfg, 0, sizeof(Data_Cfg));
  }
  std::string Cfg() const { return Prog_Dir + "Tarnel.Cfg"; }
};

} // namespace

TEST_F(Cfg_Test, First_Start_Writes_The_Default_Record) {
  Load_Cfg_File(920, 933);
  EXPECT_EQ(File_Name, Cfg());
  const std::string B = Bytes_Of(Cfg());
  ASSERT_EQ(B.size(), 168u);
  EXPECT_EQ(Int_At(B, 0), 50);
  EXPECT_EQ(Int_At(B, 4), 50);
  EXPECT_EQ(Int_At(B, 8), 820);
  EXPECT_EQ(Int_At(B, 12), 883);
  EXPECT_EQ(B[16], 7);
  EXPECT_EQ(B.substr(17, 7), "d:\\data");
  EXPECT_EQ(B[81], 11);
  EXPECT_EQ(B.substr(82, 11), "qexdata.rqm");
  const int32_t Tail[] = {1, 1, 1, 1, 33};
  for (int K = 0; K < 5; ++K)
    EXPECT_EQ(Int_At(B, 148 + 4 * size_t(K)), Tail[K]) << K;
  EXPECT_EQ(0, std::memcmp(B.data(), &Data_Cfg, 168));
}

TEST_F(Cfg_Test, Short_File_Is_Replaced_By_The_Defaults) {
  Write_Bytes(Cfg(), std::string(100, '\x7F'));
  Load_Cfg_File(920, 933);
  const std::string B = Bytes_Of(Cfg());
  ASSERT_EQ(B.size(), 168u);
  EXPECT_EQ(Int_At(B, 8), 820);
}

TEST_F(Cfg_Test, Longer_File_Keeps_Its_Tail_At_Close) {
  std::string Stored(200, '\0');
  for (size_t I = 0; I < Stored.size(); ++I)
    Stored[I] = char(I);
  // Sensible values where they are read back.
  const int32_t Ints[] = {10, 20, 300, 400};
  std::memcpy(Stored.data(), Ints, sizeof(Ints));
  Write_Bytes(Cfg(), Stored);
  Load_Cfg_File(920, 933);
  EXPECT_EQ(0, std::memcmp(&Data_Cfg, Stored.data(), 168));
  Read_Cfg_File();
  End_And_Close({80, 120, 1000, 700});
  const std::string B = Bytes_Of(Cfg());
  ASSERT_EQ(B.size(), 200u);
  EXPECT_EQ(B.substr(168), Stored.substr(168));
  EXPECT_EQ(Int_At(B, 0), 80);
  EXPECT_EQ(Int_At(B, 4), 120);
  EXPECT_EQ(Int_At(B, 8), 1000);
  EXPECT_EQ(Int_At(B, 12), 700);
  // The padding is neither read nor cleared.
  EXPECT_EQ(B.substr(146, 2), Stored.substr(146, 2));
}

TEST_F(Cfg_Test, State_Round_Trips_Through_The_Record) {
  Load_Cfg_File(920, 933);
  TWindow_Place Place = Read_Cfg_File();
  EXPECT_EQ(Place.Top, 50);
  EXPECT_EQ(Place.Client_Width, 820);
  EXPECT_EQ(Last_Used_Directory, "d:\\data");
  EXPECT_EQ(Last_Used_FileName, "qexdata.rqm");
  EXPECT_EQ(Save_Mode, 0x21);

  Last_Used_Directory = "/données/" + std::string(80, 'x'); // cut to 64 characters
  Last_Used_FileName = "r\u20AC\u4E2D.rqm";                 // the euro sign exists in the code page
  Show_Mode = 2;
  Selected_Emi = 7;
  Selected_Gate = 8;
  Selected_Block = 9;
  Save_Mode = 0x30;
  End_And_Close({1, 2, 3, 4});
  const std::string B = Bytes_Of(Cfg());
  EXPECT_EQ(uint8_t(B[16]), 64);
  EXPECT_EQ(B.substr(17, 9), "/donn\xE9"
                             "es/");
  EXPECT_EQ(B[81], 7);
  EXPECT_EQ(B.substr(82, 7), "r\x80?.rqm");
  EXPECT_EQ(Int_At(B, 148), 2);
  EXPECT_EQ(Int_At(B, 164), 0x30);

  Load_Cfg_File(920, 933);
  Read_Cfg_File();
  EXPECT_EQ(Last_Used_Directory, "/données/" + std::string(55, 'x'));
  EXPECT_EQ(Last_Used_FileName, "r\u20AC?.rqm");
  EXPECT_EQ(Selected_Block, 9);
}

TEST_F(Cfg_Test, Stored_Values_Are_Made_Usable_Without_Rewriting_The_File) {
  Load_Cfg_File(920, 933);
  // Each of the three show modes is kept as stored.
  for (const int32_t Mode : {1, 2, 3}) {
    Data_Cfg.Show_Mode = Mode;
    Read_Cfg_File();
    EXPECT_EQ(Show_Mode, Mode);
  }
  Data_Cfg.Show_Mode = 7;
  Data_Cfg.Selected_Emi = 0;
  Data_Cfg.Selected_Gate = -4;
  Data_Cfg.Selected_Block = INT32_MIN;
  const std::string Before = Bytes_Of(Cfg());
  Read_Cfg_File();
  EXPECT_EQ(Show_Mode, 1);
  EXPECT_EQ(Selected_Emi, 1);
  EXPECT_EQ(Selected_Gate, 1);
  EXPECT_EQ(Selected_Block, 1);
  EXPECT_EQ(Data_Cfg.Show_Mode, 7);
  EXPECT_EQ(Bytes_Of(Cfg()), Before);
}

TEST_F(Cfg_Test, Unwritable_Configuration_Is_Not_Fatal) {
  // A directory where the file should be: nothing can be read or written there.
  Create_Dir(Cfg());
  Load_Cfg_File(920, 933);
  EXPECT_EQ(Data_Cfg.Scr_Width, 820);
  EXPECT_EQ(Create_Default_Cfg_File(920, 933), 1);
  EXPECT_NO_THROW(End_And_Close({1, 2, 3, 4})); // no file: nothing written
  Remove_Dir(Cfg());

  // A configuration that was not created at start is not created at close.
  End_And_Close({1, 2, 3, 4});
  EXPECT_FALSE(std::filesystem::exists(Cfg()));

  // A write that fails at close is reported.
  Write_Bytes(Cfg(), std::string(168, '\0'));
  Set_File_Fault_Hook([](TFile_Op Op, const std::string&) { return Op == TFile_Op::Write; });
  EXPECT_THROW(End_And_Close({1, 2, 3, 4}), EInOutError);
  Set_File_Fault_Hook(nullptr);
}
