// The viewer as a person uses it: get a sample file, read its info, display and browse its
// series, save them, cancel a second "Get file", close.
#include "Window_Fixture.h"

#include "File_Bytes.h"
#include "controls/Kw_Value_Button_V2.h"
#include "controls/XY_Graph_V4.h"
#include "data/Rqm_Writer.h"
#include "platform/gui/Directory_List.h"
#include "platform/gui/Edit.h"
#include "platform/gui/File_List.h"
#include "platform/gui/Label.h"
#include "platform/gui/Open_Dialog.h"
#include "platform/system/Files.h"
#include "window/File_Browse.h"

#include <QLineEdit>
#include <QListWidget>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t Sample_Emissions = 8;
constexpr int32_t Sample_Gates = 6;

// A file shaped as `rqmtool make-sample` shapes its samples (128 us between emissions, 40 ns A/D
// samples, the first gate at 40) whose every sample is the writer's known one, so that what the
// viewer shows and saves is checked against the file's own content and not against other code
// that reads it.
void Write_Sample(const std::string& Path) {
  constexpr int32_t Sound_Speed = 1480, First_Gate = 40, Div_Freq_AD = 8;
  const double Gate_Mm = Sound_Speed * 5.0 * Div_Freq_AD / 1e6;
  std::vector<uint16_t> Depths;
  for (int32_t G = 0; G < Sample_Gates; ++G)
    Depths.push_back(uint16_t(std::lround((First_Gate + G) * Gate_Mm * 10)));
  TRqm_Writer()
      .Param(6, 128)
      .Param(11, 0)
      .Param(20, Sound_Speed)
      .Param(84, 1)
      .Param(93, First_Gate)
      .Param(121, Div_Freq_AD)
      .Emissions(Sample_Emissions)
      .Gates(Sample_Gates)
      .Descriptor(uint16_t(4 * Sample_Emissions * Sample_Gates), 29)
      .Depths(Depths)
      .Profiles(5)
      .Write(Path);
}

// The known samples of a block (from 1): every gate of one emission, or one gate of every
// emission (Emission 0).
std::vector<TRqm_Sample> Known_Samples(int32_t Block, int32_t Emission, int32_t Gate) {
  std::vector<TRqm_Sample> Samples;
  if (Emission > 0) {
    for (int32_t G = 1; G <= Sample_Gates; ++G)
      Samples.push_back(Default_Sample(Block - 1, Emission, G));
  } else {
    for (int32_t E = 1; E <= Sample_Emissions; ++E)
      Samples.push_back(Default_Sample(Block - 1, E, Gate));
  }
  return Samples;
}

class Viewer_Test : public Window_Test {
protected:
  void SetUp() override {
    Window_Test::SetUp();
    std::filesystem::create_directories(Dir / "data");
    std::filesystem::create_directories(Dir / "out");
    Sample = (Dir / "data" / "sample.rqm").string();
    Write_Sample(Sample);
  }
  static void Tool(const std::string& Args) {
    ASSERT_EQ(std::system((std::string(RQMTOOL) + " " + Args + " >/dev/null").c_str()), 0) << Args;
  }
  // Clicks a file of the get-file panel's list, as a person does.
  static void Click_File(const std::string& Name) {
    QListWidget* List = Files_List->List_Widget();
    for (int I = 0; I < List->count(); ++I)
      if (List->item(I)->text().toStdString() == Name) {
        List->scrollToItem(List->item(I));
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                          List->visualItemRect(List->item(I)).center());
        return;
      }
    ADD_FAILURE() << Name << " is not in the file list";
  }
  // The series of known samples, as I values then Q values.
  static std::pair<std::vector<double>, std::vector<double>> Known(int32_t Block, int32_t Emission,
                                                                   int32_t Gate) {
    std::pair<std::vector<double>, std::vector<double>> IQ;
    for (const TRqm_Sample& S : Known_Samples(Block, Emission, Gate)) {
      IQ.first.push_back(S.I);
      IQ.second.push_back(S.Q);
    }
    return IQ;
  }
  // The series of known samples as the save writes them: 16-bit little-endian I and Q pairs, and
  // "I<tab>Q" lines.
  static std::string Known_Bin(int32_t Block, int32_t Emission, int32_t Gate) {
    std::string Bin;
    for (const TRqm_Sample& S : Known_Samples(Block, Emission, Gate))
      for (const int16_t V : {S.I, S.Q})
        Bin += {char(uint16_t(V) & 0xFF), char(uint16_t(V) >> 8)};
    return Bin;
  }
  static std::string Known_Asc(int32_t Block, int32_t Emission, int32_t Gate) {
    std::string Asc;
    for (const TRqm_Sample& S : Known_Samples(Block, Emission, Gate))
      Asc += std::to_string(S.I) + "\t" + std::to_string(S.Q) + "\r\n";
    return Asc;
  }
  // Runs "Get file" with Inside acting while the panel waits.
  void Get_File(std::function<void()> Inside) {
    Later(std::move(Inside));
    Click(Form->Btn_Get_File);
  }

  std::string Sample;
};

} // namespace

TEST_F(Viewer_Test, Open_Display_Save_Cancel_And_Close) {
  Start();
  TMain_Scr* F = Form;

  // Get file: the panel opens on the working directory (the stored directory is gone).
  bool Picked = false;
  Get_File([&] {
    EXPECT_TRUE(F->Pnl_GetFile->Visible());
    EXPECT_EQ(Cmd_Ctrl, 0);
    EXPECT_EQ(Last_Used_Directory, Get_Current_Dir());
    EXPECT_FALSE(F->Btn_Pnl_GetFile_Accept->Visible());
    Directory_List->Set_Directory((Dir / "data").string());
    Click_File("sample.rqm");
    EXPECT_TRUE(F->Btn_Pnl_GetFile_Accept->Visible());
    EXPECT_EQ(Path_And_File_NameExt, Sample);
    Review_Window(F, "get_file_panel");
    Picked = true;
    Click(F->Btn_Pnl_GetFile_Accept);
  });
  ASSERT_TRUE(Picked);
  EXPECT_FALSE(F->Pnl_GetFile->Visible());
  EXPECT_EQ(Cmd_Ctrl, 2);
  EXPECT_TRUE(F->Pnl_IQ_File_Info->Visible());
  EXPECT_FALSE(F->Pnl_IQ_Display->Visible());
  EXPECT_FALSE(XY_Graph->Visible());
  EXPECT_EQ(F->Lbl_Current_File->Caption(), "Current file :" + Sample);
  EXPECT_EQ(F->Lbl_Nb_Blocks->Caption(), "5");
  EXPECT_EQ(F->Lbl_Nb_PRF->Caption(), "8 emissions");
  EXPECT_EQ(F->Lbl_Nb_gates->Caption(), "6 gates");
  EXPECT_EQ(F->Lbl_Resolution_mm->Caption(), "0.06 mm");
  EXPECT_EQ(F->Lbl_PRF_us->Caption(), "128 us");
  EXPECT_EQ(F->Lbl_First_Gate_Depth_mm->Caption(), "2.4 mm");
  Review_Window(F, "file_info");

  // Display: emission 1 of block 1, all gates.
  Click(F->Btn_Display_IQ_Values);
  EXPECT_EQ(Cmd_Ctrl, 1);
  EXPECT_TRUE(F->Pnl_IQ_Display->Visible());
  EXPECT_TRUE(XY_Graph->Visible());
  auto Want = Known(1, 1, 0);
  EXPECT_EQ(Curve_Y(1), Want.first);
  EXPECT_EQ(Curve_Y(2), Want.second);
  EXPECT_EQ(XY_Graph->XY_Curves(1).Color, TColor(16711680));
  EXPECT_EQ(XY_Graph->XY_Curves(2).Color, TColor(255));
  EXPECT_EQ(XY_Graph->XY_Curves(1).Ptr_X[5], 6.0);
  EXPECT_EQ(F->Btn_Show_emission->Status(), Btn_On);

  // One gate in every emission; pressing the button that is on leaves it on.
  Click(F->Btn_Show_Gate);
  EXPECT_EQ(Show_Mode, 2);
  EXPECT_EQ(F->Btn_Show_Gate->Status(), Btn_On);
  EXPECT_EQ(F->Btn_Show_emission->Status(), Btn_Off);
  Click(F->Btn_Show_Gate);
  EXPECT_EQ(F->Btn_Show_Gate->Status(), Btn_On);
  EXPECT_EQ(Curve_Y(1).size(), 8u);

  // Block 3, gate 99 (brought back to the last gate, 6).
  Enter_Value(F->Btn_No_Block, "3");
  EXPECT_EQ(Selected_Block, 3);
  Enter_Value(F->Btn_No_Gate, "99");
  EXPECT_EQ(Selected_Gate, 6);
  EXPECT_EQ(F->Btn_No_Gate->IntValue(), 6);
  Want = Known(3, 0, 6);
  EXPECT_EQ(Curve_Y(1), Want.first);
  EXPECT_EQ(Curve_Y(2), Want.second);
  Review_Window(F, "display");

  // Both files: the binary button toggles its bit.
  Click(F->Btn_Save_Binary);
  EXPECT_EQ(Save_Mode, 0x31);
  EXPECT_EQ(F->Btn_Save_Binary->Status(), Btn_On);
  Set_Open_Dialog_Answer([&](TOpenDialog& D) {
    EXPECT_EQ(D.InitialDir, (Dir / "data").string());
    EXPECT_EQ(D.Title, "Save IQ values");
    EXPECT_TRUE(D.Saving);
    D.FileName = (Dir / "out" / "run1.rqm").string();
    return true;
  });
  bool Saved_Message = false;
  Later([&] {
    Saved_Message =
        F->Pnl_Info->Visible() && F->Lbl_Info_Title->Caption() == "IQ Values saved on file";
    Click(F->Btn_Pnl_Info_Accept);
  });
  Click(F->Btn_IQ_Save_Execute);
  EXPECT_TRUE(Saved_Message);
  EXPECT_EQ(Bytes_Of((Dir / "out" / "run1.BIN").string()), Known_Bin(3, 0, 6));
  EXPECT_EQ(Bytes_Of((Dir / "out" / "run1.ASC").string()), Known_Asc(3, 0, 6));
  EXPECT_EQ(Bytes_Of((Dir / "out" / "run1.BIN").string()).size(), 8u * 4);

  // A second "Get file" cancelled: everything as it was.
  const std::vector<double> Shown = Curve_Y(1);
  Get_File([&] {
    EXPECT_EQ(Cmd_Ctrl, 0);
    EXPECT_FALSE(F->Pnl_IQ_Display->Visible());
    // The panel opens where the last file was, with it selected.
    EXPECT_EQ(Files_List->FileName(), Sample);
    Directory_List->Set_Directory((Dir / "out").string());
    Click(F->Btn_Pnl_GetFile_Cancel);
  });
  EXPECT_EQ(Cmd_Ctrl, 1);
  EXPECT_TRUE(F->Pnl_IQ_Display->Visible());
  EXPECT_EQ(Curve_Y(1), Shown);
  EXPECT_EQ(Last_Used_Directory, (Dir / "data").string());
  EXPECT_EQ(Last_Used_FileName, "sample");

  // Close: the state goes into the configuration's record, the whole names after it.
  Form->Close();
  const std::string B = Cfg_Bytes();
  ASSERT_GT(B.size(), 168u);
  EXPECT_EQ(B.substr(168, 8), "TARNELX1");
  const std::string Data_Dir = (Dir / "data").string();
  EXPECT_EQ(uint8_t(B[16]), std::min<size_t>(Data_Dir.size(), 64));
  EXPECT_EQ(B.substr(81, 7), std::string("\x06") + "sample");
  EXPECT_EQ(Int_At(B, 148), 2);
  EXPECT_EQ(Int_At(B, 152), 1);
  EXPECT_EQ(Int_At(B, 156), 6);
  EXPECT_EQ(Int_At(B, 160), 3);
  EXPECT_EQ(Int_At(B, 164), 0x31);
}

TEST_F(Viewer_Test, Rejected_And_Unreadable_Files_Keep_The_Loaded_One) {
  Start();
  TMain_Scr* F = Form;
  Last_Used_Directory = (Dir / "data").string();
  Last_Used_FileName = "sample";
  Get_File([&] { Click(F->Btn_Pnl_GetFile_Accept); });
  ASSERT_EQ(Cmd_Ctrl, 2);
  uint8_t* Loaded = Ptr_Mem_Pro_Base;

  // Not an acquisition file: the message, then the panel closes and the loaded file's commands
  // come back.
  const std::string Current = F->Lbl_Current_File->Caption();
  std::ofstream((Dir / "data" / "other.rqm").string()) << std::string(200, 'x');
  std::string Message;
  Get_File([&] {
    Click_File("other.rqm");
    Later([&] {
      Message = F->Lbl_Info_Title->Caption() + " / " + F->Lbl_Info_Msg1->Caption();
      Click(F->Btn_Pnl_Info_Accept);
    });
    Click(F->Btn_Pnl_GetFile_Accept);
  });
  EXPECT_EQ(Message, "NOT AN IQ FILE / The selected file can not be used");
  EXPECT_FALSE(F->Pnl_GetFile->Visible());
  EXPECT_EQ(Cmd_Ctrl, 2);
  EXPECT_TRUE(F->Pnl_IQ_File_Info->Visible());
  EXPECT_TRUE(F->Btn_Display_IQ_Values->Visible());
  EXPECT_TRUE(F->Lbl_Current_File->Visible());
  EXPECT_EQ(F->Lbl_Current_File->Caption(), Current);
  EXPECT_EQ(Ptr_Mem_Pro_Base, Loaded);

  // A read that fails: the error is shown, the panel closes, the command area comes back.
  Cmd_Ctrl = Cmd_Ctrl_File_Info;
  TMessage_Recorder Recorder;
  Get_File([&] {
    Click_File("sample.rqm");
    Set_File_Fault_Hook([](TFile_Op Op, const std::string&) { return Op == TFile_Op::Read; });
    Click(F->Btn_Pnl_GetFile_Accept);
  });
  Set_File_Fault_Hook(nullptr);
  Application->ProcessMessages();
  EXPECT_FALSE(F->Pnl_GetFile->Visible());
  EXPECT_EQ(Current_Open_Panel_Indice, 0);
  EXPECT_EQ(Cmd_Ctrl, 2);
  EXPECT_TRUE(F->Pnl_IQ_File_Info->Visible());
  EXPECT_EQ(Ptr_Mem_Pro_Base, Loaded);
  EXPECT_EQ(Nb_Blocks, 5);
  ASSERT_EQ(Recorder.Texts.size(), 1u);
  EXPECT_NE(Recorder.Texts[0].find("sample.rqm"), std::string::npos);
}

// A file whose counts give no samples, loaded after one whose series is on display: nothing of
// the earlier file is shown or saved as if it were this one's.
TEST_F(Viewer_Test, A_File_Without_Samples_Shows_And_Saves_Nothing_Of_The_File_Before) {
  struct TCase {
    const char* Stem;
    int32_t Emissions, Gates;
    int32_t Show_Mode;
  };
  const TCase Cases[] = {
      {"no_emission", 0, 6, 1}, {"no_emission", 0, 6, 2}, {"no_gate", 8, 0, 1},
      {"no_gate", 8, 0, 2},     {"nothing", 0, 0, 2},
  };
  for (const TCase& C : Cases)
    TRqm_Writer()
        .Emissions(C.Emissions)
        .Gates(C.Gates)
        .Profiles(3)
        .Write((Dir / "data" / (std::string(C.Stem) + ".rqm")).string());
  Start();
  TMain_Scr* F = Form;
  int Dialogs = 0;
  Set_Open_Dialog_Answer([&](TOpenDialog& D) {
    ++Dialogs;
    D.FileName = (Dir / "out" / "x.rqm").string();
    return true;
  });
  auto Load = [&](const std::string& Stem) {
    Last_Used_Directory = (Dir / "data").string();
    Last_Used_FileName = Stem;
    Get_File([&] { Click(F->Btn_Pnl_GetFile_Accept); });
    ASSERT_EQ(Cmd_Ctrl, 2);
  };

  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Stem) + " in show mode " + std::to_string(C.Show_Mode));
    Load("sample");
    Click(F->Btn_Display_IQ_Values);
    Click(C.Show_Mode == Show_Mode_Emission ? F->Btn_Show_emission : F->Btn_Show_Gate);
    ASSERT_GT(Curve_Y(1).size(), 0u);

    Load(C.Stem);
    Click(F->Btn_Display_IQ_Values);
    Click(C.Show_Mode == Show_Mode_Emission ? F->Btn_Show_emission : F->Btn_Show_Gate);
    EXPECT_EQ(Show_Mode, C.Show_Mode);
    EXPECT_TRUE(XY_Graph->Visible());
    EXPECT_EQ(XY_Graph->XY_Curves(1).Ptr_X, nullptr) << "no I curve";
    EXPECT_EQ(XY_Graph->XY_Curves(2).Ptr_X, nullptr) << "no Q curve";
    // A count of 0 leaves nothing to choose: no number, no entry. The others work as ever.
    Application->ProcessMessages();
    Review_Window(F, std::string("no_samples_") + C.Stem);
    const std::pair<TKw_Value_Button_V1*, int32_t> Buttons[] = {
        {F->Btn_No_Emi, C.Emissions}, {F->Btn_No_Gate, C.Gates}, {F->Btn_No_Block, 3}};
    for (const auto& [Button, Count] : Buttons) {
      EXPECT_EQ(Button->Disabled(), Count == 0) << Button->Caption();
      if (Count == 0) {
        EXPECT_EQ(Button->Num()->Text(), "") << Button->Caption();
      } else {
        EXPECT_EQ(Button->Num()->Text(), std::to_string(Button->IntValue())) << Button->Caption();
        EXPECT_GE(Button->IntValue(), 1);
        EXPECT_LE(Button->IntValue(), Count);
      }
    }

    std::string Message;
    Later([&] {
      Message = F->Lbl_Info_Title->Caption() + " / " + F->Lbl_Info_Msg1->Caption();
      Click(F->Btn_Pnl_Info_Accept);
    });
    Click(F->Btn_IQ_Save_Execute);
    EXPECT_EQ(Message, "Nothing to save / No IQ values are on display");
    EXPECT_EQ(Dialogs, 0);
    EXPECT_TRUE(std::filesystem::is_empty(Dir / "out"));
  }

  // The next file with samples is shown and saved as before.
  Load("sample");
  Click(F->Btn_Display_IQ_Values);
  Click(F->Btn_Show_emission);
  EXPECT_FALSE(F->Btn_No_Emi->Disabled());
  EXPECT_EQ(F->Btn_No_Emi->Num()->Text(), std::to_string(Selected_Emi));
  EXPECT_EQ(Curve_Y(1).size(), 6u);
  Later([&] { Click(F->Btn_Pnl_Info_Accept); });
  Click(F->Btn_IQ_Save_Execute);
  EXPECT_EQ(Dialogs, 1);
  EXPECT_TRUE(std::filesystem::exists(Dir / "out" / "x.ASC"));
}

// The picture of the README: the default sample, all emissions at the centre of the vessel.
TEST_F(Viewer_Test, Picture_Of_The_Default_Sample) {
  const std::string Full = (Dir / "data" / "full.rqm").string();
  Tool("make-sample " + Full);
  Start();
  TMain_Scr* F = Form;
  F->Set_ClientWidth(1000);
  F->Set_ClientHeight(900);
  Last_Used_Directory = (Dir / "data").string();
  Last_Used_FileName = "full";
  Get_File([&] { Click(F->Btn_Pnl_GetFile_Accept); });
  ASSERT_EQ(Nb_Blocks, 200);
  Click(F->Btn_Display_IQ_Values);
  Click(F->Btn_Show_Gate);
  Enter_Value(F->Btn_No_Block, "12");
  Enter_Value(F->Btn_No_Gate, "33");
  EXPECT_EQ(Curve_Y(1).size(), 100u);
  Application->ProcessMessages();
  Review_Window(F, "viewer");
}
