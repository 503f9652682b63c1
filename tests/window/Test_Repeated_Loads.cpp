// "Get file" five hundred times in a row, as a person goes through a directory: good files,
// refused ones, one of another kind, one whose read fails and one that vanishes between its
// selection and the read. Whatever happened before, the window holds one profile area: the
// memory from Virtual_Alloc after the last load is what it was after the first.
#include "Window_Fixture.h"

#include "controls/Kw_Value_Button_V2.h"
#include "controls/XY_Graph_V4.h"
#include "data/Rqm_Writer.h"
#include "platform/gui/Label.h"
#include "platform/system/Files.h"
#include "platform/system/Virtual_Memory.h"

#include <QTimer>

namespace {

enum class TOutcome { Loaded, Message_Panel, Error_Box };

struct TFile_Kind {
  const char* Stem;
  TRqm_Writer Writer;
  TOutcome Outcome;
  int32_t Blocks = 0;          // Loaded
  bool Read_Fails = false;     // a fault in the read, armed once the file is picked
  bool Vanishes = false;       // removed once picked, before the accept
  const char* Title = nullptr; // Message_Panel
};

size_t Area_Size() {
  return Ptr_Mem_Pro_Base ? size_t(Ptr_Mem_Pro_Max - Ptr_Mem_Pro_Base + 1) : 0;
}

class Repeated_Loads_Test : public Window_Test {
protected:
  void SetUp() override {
    Window_Test::SetUp();
    Data = Dir / "data";
    std::filesystem::create_directories(Data);
  }
  std::string File_Of(const TFile_Kind& K) const {
    return (Data / (std::string(K.Stem) + ".rqm")).string();
  }
  std::filesystem::path Data;
};

} // namespace

TEST_F(Repeated_Loads_Test, Five_Hundred_Get_Files_Hold_One_Profile_Area) {
  const std::vector<TFile_Kind> Kinds = {
      {"small", TRqm_Writer().Profiles(3), TOutcome::Loaded, 3},
      {"other", TRqm_Writer().Kind("BIQWQEX").Profiles(3), TOutcome::Message_Panel, 0, false, false,
       "NOT AN IQ FILE"},
      {"large", TRqm_Writer().Emissions(40).Gates(30).Depths({5, 10}).Profiles(50),
       TOutcome::Loaded, 50},
      {"no_block", TRqm_Writer().Trailing(std::vector<uint8_t>(40, 0)), TOutcome::Message_Panel, 0,
       false, false, "NOT AN IQ FILE"},
      {"read_fails", TRqm_Writer().Profiles(20), TOutcome::Error_Box, 0, true},
      {"too_small", TRqm_Writer().Profiles(3).Emissions(9), TOutcome::Message_Panel, 0, false,
       false, "NOT AN IQ FILE"},
      {"vanishes", TRqm_Writer().Profiles(4), TOutcome::Error_Box, 0, false, true},
  };
  for (const TFile_Kind& K : Kinds)
    K.Writer.Write(File_Of(K));
  Start();
  TMain_Scr* F = Form;
  TMessage_Recorder Error_Boxes;

  // Answers whatever the window waits for: the message panel first, then the get-file panel,
  // once per load, doing to the picked file what its kind asks.
  const TFile_Kind* Current = nullptr;
  bool Accepted = false;
  std::vector<std::string> Titles;
  QTimer Answerer;
  Answerer.setInterval(0);
  QObject::connect(&Answerer, &QTimer::timeout, [&] {
    if (F->Pnl_Info->Visible()) {
      Titles.push_back(F->Lbl_Info_Title->Caption());
      Click(F->Btn_Pnl_Info_Accept);
    } else if (!Accepted && F->Pnl_GetFile->Visible() && F->Btn_Pnl_GetFile_Accept->Visible()) {
      Accepted = true;
      if (Path_And_File_NameExt != File_Of(*Current))
        ADD_FAILURE() << "picked " << Path_And_File_NameExt;
      if (Current->Vanishes)
        std::filesystem::remove(File_Of(*Current));
      if (Current->Read_Fails)
        Set_File_Fault_Hook([Bad = File_Of(*Current)](TFile_Op Op, const std::string& Path) {
          return Op == TFile_Op::Read && Path == Bad;
        });
      Click(F->Btn_Pnl_GetFile_Accept);
    }
  });
  Answerer.start();

  auto Get_File = [&](const TFile_Kind& K) {
    Current = &K;
    Accepted = false;
    Titles.clear();
    Last_Used_Directory = Data.string();
    Last_Used_FileName = K.Stem;
    Click(F->Btn_Get_File);
    Set_File_Fault_Hook(nullptr);
    if (K.Vanishes)
      K.Writer.Write(File_Of(K));
  };

  Get_File(Kinds[0]);
  ASSERT_EQ(Cmd_Ctrl, 2);
  const size_t First_Bytes = Virtual_Bytes_In_Use(), First_Blocks = Virtual_Blocks_In_Use();
  ASSERT_EQ(First_Blocks, 1u);
  ASSERT_EQ(First_Bytes, Area_Size());
  int Loads = 1, Displays = 0;
  size_t Error_Texts = 0;
  for (; Loads < 500; ++Loads) {
    const size_t Index = Loads == 499 ? 0 : size_t(Loads * 5 + Loads / 7) % Kinds.size();
    const TFile_Kind& K = Kinds[Index];
    SCOPED_TRACE(std::string(K.Stem) + " at load " + std::to_string(Loads));
    Get_File(K);
    ASSERT_TRUE(Accepted);
    ASSERT_FALSE(F->Pnl_GetFile->Visible());
    switch (K.Outcome) {
    case TOutcome::Loaded:
      ASSERT_TRUE(Titles.empty());
      ASSERT_EQ(Cmd_Ctrl, 2);
      ASSERT_EQ(Nb_Blocks, K.Blocks);
      ASSERT_EQ(F->Lbl_Nb_Blocks->Caption(), std::to_string(K.Blocks));
      // Now and then the series too, so that the graph is used along with the reader.
      if (Loads % 9 == 0) {
        Click(F->Btn_Display_IQ_Values);
        ASSERT_EQ(XY_Graph->XY_Curves(1).Nbpts,
                  Show_Mode == Show_Mode_Emission ? Acqui_IQ_Nb_Gates : Acqui_IQ_Nprf);
        ++Displays;
      }
      break;
    case TOutcome::Message_Panel:
      ASSERT_EQ(Titles, std::vector<std::string>{K.Title});
      break;
    case TOutcome::Error_Box:
      ASSERT_TRUE(Titles.empty());
      ASSERT_EQ(Error_Boxes.Texts.size(), Error_Texts + 1);
      EXPECT_NE(Error_Boxes.Texts.back().find(File_Of(K)), std::string::npos);
      Error_Texts = Error_Boxes.Texts.size();
      break;
    }
    ASSERT_EQ(Virtual_Blocks_In_Use(), First_Blocks);
    ASSERT_EQ(Virtual_Bytes_In_Use(), Area_Size());
  }
  Answerer.stop();
  EXPECT_EQ(Loads, 500);
  EXPECT_GT(Displays, 5);
  EXPECT_GT(Error_Texts, 100u);
  EXPECT_EQ(Nb_Blocks, 3);
  EXPECT_EQ(Virtual_Blocks_In_Use(), First_Blocks);
  EXPECT_EQ(Virtual_Bytes_In_Use(), First_Bytes);
}
