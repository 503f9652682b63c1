// The viewer as a person uses it: get a sample file, read its info, display and browse its
// series, save them, cancel a second "Get file", close.
#include "Window_Fixture.h"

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
#include <cstdlib>

namespace {

std::string Bytes_Of(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), {});
}

class Viewer : public Window_Test {
protected:
  void SetUp() override {
    Window_Test::SetUp();
    std::filesystem::create_directories(Dir / "data");
    std::filesystem::create_directories(Dir / "out");
    Sample = (Dir / "data" / "sample.rqm").string();
    Tool("make-sample " + Sample + " --blocks 5 --emissions 8 --gates 6 --seed 4");
  }
  void TearDown() override {
    Set_Open_Dialog_Answer(Previous_Dialog);
    Window_Test::TearDown();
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
  // Types a number into a value button and presses Enter.
  static void Enter_Value(TKw_Value_Button_V1* Button, const std::string& Text) {
    QLineEdit* Edit = Button->Num()->Line_Edit();
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, QString::fromStdString(Text));
    QTest::keyClick(Edit, Qt::Key_Return);
  }
  // The Y values of a curve of the graph.
  static std::vector<double> Curve_Y(int No) {
    const TXY_Curve& C = XY_Graph->XY_Curves(No);
    return C.Ptr_Y ? std::vector<double>(C.Ptr_Y, C.Ptr_Y + C.Nbpts) : std::vector<double>();
  }
  // The series as the command-line export writes it, as I values then Q values.
  std::pair<std::vector<double>, std::vector<double>> Exported(const std::string& Selection) {
    const std::string Stem = (Dir / "expected").string();
    Tool("export " + Sample + " " + Selection + " --out " + Stem);
    std::pair<std::vector<double>, std::vector<double>> IQ;
    std::ifstream F(Stem + ".ASC");
    double I, Q;
    while (F >> I >> Q) {
      IQ.first.push_back(I);
      IQ.second.push_back(Q);
    }
    return IQ;
  }
  // Runs "Get file" with Inside acting while the panel waits.
  void Get_File(std::function<void()> Inside) {
    Later(std::move(Inside));
    Click(Form->Btn_Get_File);
  }

  std::string Sample;
  TOpen_Dialog_Answer Previous_Dialog = Set_Open_Dialog_Answer(nullptr);
};

} // namespace

TEST_F(Viewer, OpenDisplaySaveCancelAndClose) {
  Start();
  TMain_Scr* F = Form;

  // Get file: the panel opens on the program's drive root (the stored directory is gone).
  bool Picked = false;
  Get_File([&] {
    EXPECT_TRUE(F->Pnl_GetFile->Visible());
    EXPECT_EQ(Cmd_Ctrl, 0);
    EXPECT_EQ(Last_Used_Directory, "/");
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
  auto Want = Exported("--block 1 --emission 1");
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
  Want = Exported("--block 3 --gate 6");
  EXPECT_EQ(Curve_Y(1), Want.first);
  EXPECT_EQ(Curve_Y(2), Want.second);
  Review_Window(F, "display");

  // Both files: the binary button toggles its bit.
  Click(F->Btn_Save_Binary);
  EXPECT_EQ(Save_Mode, 0x31);
  EXPECT_EQ(F->Btn_Save_Binary->Status(), Btn_On);
  Set_Open_Dialog_Answer([&](TOpenDialog& D) {
    EXPECT_EQ(D.InitialDir, (Dir / "data").string());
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
  Tool("export " + Sample + " --block 3 --gate 6 --bin --asc --out " + (Dir / "expected").string());
  EXPECT_EQ(Bytes_Of((Dir / "out" / "run1.BIN").string()),
            Bytes_Of((Dir / "expected.BIN").string()));
  EXPECT_EQ(Bytes_Of((Dir / "out" / "run1.ASC").string()),
            Bytes_Of((Dir / "expected.ASC").string()));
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

  // Close: the state goes into the configuration.
  Form->Close();
  const std::string B = Cfg_Bytes();
  ASSERT_EQ(B.size(), 168u);
  const std::string Data_Dir = (Dir / "data").string();
  EXPECT_EQ(uint8_t(B[16]), std::min<size_t>(Data_Dir.size(), 64));
  EXPECT_EQ(B.substr(81, 7), std::string("\x06") + "sample");
  EXPECT_EQ(Int_At(B, 148), 2);
  EXPECT_EQ(Int_At(B, 152), 1);
  EXPECT_EQ(Int_At(B, 156), 6);
  EXPECT_EQ(Int_At(B, 160), 3);
  EXPECT_EQ(Int_At(B, 164), 0x31);
}

TEST_F(Viewer, RejectedAndUnreadableFilesKeepTheLoadedOne) {
  Start();
  TMain_Scr* F = Form;
  Last_Used_Directory = (Dir / "data").string();
  Last_Used_FileName = "sample";
  Get_File([&] { Click(F->Btn_Pnl_GetFile_Accept); });
  ASSERT_EQ(Cmd_Ctrl, 2);
  uint8_t* Loaded = Ptr_Mem_Pro_Base;

  // Not an acquisition file: the message, then the panel closes; nothing more happens.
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
  EXPECT_EQ(Cmd_Ctrl, 0);
  EXPECT_EQ(Ptr_Mem_Pro_Base, Loaded);

  // A read that fails: the error is shown, the panel closes, the command area comes back.
  Cmd_Ctrl = 2;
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
TEST_F(Viewer, AFileWithoutSamplesShowsAndSavesNothingOfTheFileBefore) {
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
    Click(C.Show_Mode == 1 ? F->Btn_Show_emission : F->Btn_Show_Gate);
    ASSERT_GT(Curve_Y(1).size(), 0u);

    Load(C.Stem);
    Click(F->Btn_Display_IQ_Values);
    Click(C.Show_Mode == 1 ? F->Btn_Show_emission : F->Btn_Show_Gate);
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
TEST_F(Viewer, PictureOfTheDefaultSample) {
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
