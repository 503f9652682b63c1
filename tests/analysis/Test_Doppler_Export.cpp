// The Doppler profile's table: NAME.CSV whatever the file types say, its exact lines, and no
// truncated table left behind.
#include "Data_Fixture.h"
#include "File_Bytes.h"

#include <clocale>
#include <fstream>

#include "analysis/Analysis_State.h"
#include "analysis/Doppler_Csv.h"
#include "analysis/Doppler_Display.h"
#include "platform/system/Files.h"

namespace {

// Samples whose estimates are exact: gate 1 turns by a quarter turn per emission, gate 2 is
// silent, gate 3 turns back by a quarter turn, gate 4 by half a turn.
TRqm_Sample Quarter_Turns(int32_t, int32_t E, int32_t G) {
  const int16_t A = G == 3 ? 10000 : 1000;
  const int32_t Steps[] = {1, 0, -1, 2};
  if (G == 2)
    return {};
  switch (((Steps[G - 1] * (E - 1)) % 4 + 4) % 4) {
  case 0:
    return {A, 0};
  case 1:
    return {0, A};
  case 2:
    return {int16_t(-A), 0};
  default:
    return {0, int16_t(-A)};
  }
}

class Doppler_Export_Test : public Data_Test {
protected:
  void SetUp() override {
    Data_Test::SetUp();
    Set_Open_Dialog_Hook([this](const std::string&, std::string& Chosen) {
      ++Dialogs;
      if (Answer.empty())
        return false;
      Chosen = Answer;
      return true;
    });
    Last_Used_Directory = Dir.string();
  }
  // A block of 16 emissions of the four gates; PRF 5 kHz unless Periode_us says otherwise.
  void Load_Profile(int32_t Periode_us = 200) {
    TRqm_Writer W;
    W.Param(6, Periode_us).Emissions(16).Gates(4).Sample_Fn(Quarter_Turns);
    ASSERT_EQ(Load(W.Profiles(2)), 0);
    Show_Mode = Show_Mode_Doppler;
    Selected_Block = 2;
    Get_Doppler_Values();
    ASSERT_EQ(Analysis_State.Doppler_Values.Estimates.size(), 4u);
  }

  int Dialogs = 0;
  std::string Answer;
};

} // namespace

TEST_F(Doppler_Export_Test, One_Line_Per_Gate_With_Empty_Fields_Where_Nothing_Is_Given) {
  const std::string Header = "gate,power_db,phase_rad,doppler_hz,width_hz\r\n";
  struct TCase {
    const char* Name;
    int32_t Periode_us;
    std::string Table;
  };
  const TCase Cases[] = {
      {"PRF 5 kHz", 200,
       Header + "1,60,1.5708,1250,0\r\n2,,,,\r\n3,80,-1.5708,-1250,0\r\n4,60,3.14159,2500,0\r\n"},
      // Without a pulse repetition period only the phase step and the power are given.
      {"no PRF", 0, Header + "1,60,1.5708,,\r\n2,,,,\r\n3,80,-1.5708,,\r\n4,60,3.14159,,\r\n"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Load_Profile(C.Periode_us);
    Write_Doppler_Csv(Path("p"), Analysis_State.Doppler_Values);
    EXPECT_EQ(Bytes_Of(Path("p.CSV")), C.Table);
  }
  // A decimal comma in the user's locale changes nothing: the table is read by programs.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
    Load_Profile();
    Write_Doppler_Csv(Path("de"), Analysis_State.Doppler_Values);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(Bytes_Of(Path("de.CSV")), Cases[0].Table);
  }
}

TEST_F(Doppler_Export_Test, Do_Save_In_Mode_Three_Writes_The_Table_Whatever_The_File_Types) {
  Load_Profile();
  const int32_t Modes[] = {0x01, 0x10, 0x30};
  for (const int32_t Mode : Modes) {
    SCOPED_TRACE(Mode);
    Save_Mode = Mode;
    Answer = Path("run.rqm");
    Messages.clear();
    Save_Display_On_File();
    EXPECT_EQ(Bytes_Of(Path("run.CSV")).substr(0, 10), "gate,power");
    EXPECT_FALSE(std::filesystem::exists(Path("run.BIN")));
    EXPECT_FALSE(std::filesystem::exists(Path("run.ASC")));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Title, "Doppler profile saved on file");
    EXPECT_EQ(Messages[0].Msg1, "run.CSV");
    EXPECT_EQ(Messages[0].Msg2, "in " + Dir.string() + "/");
    EXPECT_EQ(Messages[0].Accept, "Continue");
    EXPECT_EQ(Path_And_File_Name, Path("run"));
    std::filesystem::remove(Path("run.CSV"));
  }
  // Cancelled: nothing written, nothing said.
  Answer.clear();
  Messages.clear();
  Save_Display_On_File();
  EXPECT_EQ(Dialogs, 4);
  EXPECT_TRUE(Messages.empty());
  EXPECT_FALSE(std::filesystem::exists(Path("run.CSV")));
}

TEST_F(Doppler_Export_Test, Failed_Write_Leaves_No_Table_Behind) {
  Load_Profile();
  Answer = Path("f.rqm");
  Set_File_Fault_Hook([](TFile_Op Op, const std::string&) { return Op == TFile_Op::Write; });
  EXPECT_THROW(Save_Display_On_File(), EInOutError);
  EXPECT_FALSE(std::filesystem::exists(Path("f.CSV")));
  EXPECT_TRUE(Messages.empty());
  // An earlier table of that name stays whole.
  std::ofstream(Path("f.CSV"), std::ios::binary) << "old table";
  EXPECT_THROW(Save_Display_On_File(), EInOutError);
  EXPECT_EQ(Bytes_Of(Path("f.CSV")), "old table");
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Title, "Replace file?");
  Messages.clear();

  Set_File_Fault_Hook(nullptr);
  Answer = Path("no/such/dir/g.rqm");
  EXPECT_THROW(Save_Display_On_File(), EInOutError);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(Doppler_Export_Test, Block_Without_Its_Samples_Leaves_Nothing_On_Display) {
  Load_Profile();
  Selected_Block = 3; // the file holds two
  Get_Doppler_Values();
  EXPECT_TRUE(Analysis_State.Doppler_Values.Estimates.empty());
}
