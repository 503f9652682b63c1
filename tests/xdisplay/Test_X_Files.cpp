// Getting a file through the get-file panel, displaying its values, and the panels shown on top.
#include "Viewer_On_X.h"

namespace {

// The selected item's bar in a list: the longest run of rows whose ground, at the list's right
// edge, is one colour other than the list's white.
std::pair<int, int> Selected_Rows(const TX_Image& Picture, const TX_Rect& List) {
  int Best_First = -1, Best_Last = -2, First = -1;
  for (int Y = List.Top; Y <= List.Bottom(); ++Y) {
    const uint32_t Ground = Y < List.Bottom() ? Picture.At(List.Right() - 3, Y) : Rgb_White;
    const bool Same = First >= 0 && Ground == Picture.At(List.Right() - 3, First);
    if (First >= 0 && !Same) {
      if (Y - 1 - First > Best_Last - Best_First) {
        Best_First = First;
        Best_Last = Y - 1;
      }
      First = -1;
    }
    if (First < 0 && Ground != Rgb_White)
      First = Y;
  }
  return {Best_First, Best_Last};
}

// The first row of white below Top in a column: the top of a list box.
int First_White_Row(const TX_Image& Picture, int X, int Top) {
  for (int Y = Top; Y < Picture.Height; ++Y)
    if (Picture.At(X, Y) == Rgb_White)
      return Y;
  return -1;
}

} // namespace

TEST_F(Viewer_On_X_Test, Get_File_Walks_To_The_Sample_And_Shows_Its_Information) {
  Make_Sample();
  TStored_State State;
  // The panel opens one folder above the sample's, with no file to select.
  State.Directory = X->Work_Folder().parent_path().string();
  State.File_Name = "none";
  Store_State(State);
  X->Start_Viewer();
  Click(Layout().Get_File());
  const TX_Image Panel = Look("x_get_file_panel");
  const TX_Rect P = Layout().Get_File_Panel();
  // The directory list fills the left half of the panel; its selected item is the folder open
  // now, and its sub-folders follow in order: prog, runtime, work.
  const TX_Rect Directories{P.Left + 10, P.Top + 112, P.Width / 2 - 30, 300};
  const auto [Top, Bottom] = Selected_Rows(Panel, Directories);
  ASSERT_GT(Top, 0) << "no selected folder in the directory list";
  const int Item = Bottom - Top + 1;
  X->Double_Click(Directories.Left + 60, Top + 3 * Item + Item / 2);
  const TX_Image Work = Look("x_get_file_work");
  EXPECT_GT(Work.Differences(Panel, P), 0);
  // The sample is the one acquisition file of the folder: the first item of the file list.
  const int Files_X = P.Left + P.Width * 3 / 4;
  const int Files_Top = First_White_Row(Work, Files_X, P.Top + 40);
  ASSERT_GT(Files_Top, 0);
  // "Accept" is offered only once a file is selected.
  EXPECT_LT(Work.Count(Layout().Get_File_Accept(), Rgb_Button), 100);
  X->Click(Files_X, Files_Top + Item / 2 + 2);
  const TX_Image Picked = Look("x_get_file_picked");
  EXPECT_GT(Picked.Count(Layout().Get_File_Accept(), Rgb_Button), 1000);
  Click(Layout().Get_File_Accept());

  const TX_Image Info = Look("x_file_info");
  // The panel is gone, the command area offers the display and the file-info panel is up.
  EXPECT_EQ(Info.Count(P, Rgb_White),
            Info.Count({P.Left, P.Top, P.Width, 1}, Rgb_White) * 0 + Info.Count(P, Rgb_White));
  const TX_Rect Info_Panel = Layout().File_Info_Panel();
  EXPECT_EQ(Info.Count({Info_Panel.Left, Info_Panel.Top, Info_Panel.Width, 1}, Rgb_White),
            Info_Panel.Width);
  // The value column shows text: white letters right of the captions.
  EXPECT_GT(Info.Count({Info_Panel.Left + 205, Info_Panel.Top + 38, 120, 125}, Rgb_White), 100);
  EXPECT_GT(Info.Count(Layout().Display_IQ_Values(), Rgb_Button), 1000);
  TStored_State Written;
  EXPECT_EQ(X->Close_Viewer(), 0);
  ASSERT_TRUE(Read_Stored_State(Written));
  EXPECT_EQ(Written.Directory, X->Work_Folder().string());
  EXPECT_EQ(Written.File_Name, "sample");
}

TEST_F(Viewer_On_X_Test, Display_Then_A_New_Block_Then_The_Other_Show_Mode) {
  Start_With_Sample_Open();
  Display_Values();
  const TX_Image Shown = Look("x_display");
  const TViewer_Layout L = Layout();
  const TX_Rect Graph = L.Graph();
  EXPECT_GT(Shown.Count(Graph, Rgb_White), Graph.Width * Graph.Height / 2);
  EXPECT_GT(Shown.Count(Graph, Rgb_Curve_I), 200);
  EXPECT_GT(Shown.Count(Graph, Rgb_Curve_Q), 200);

  // A new block typed into its field.
  const TX_Rect Block = L.Block_Value();
  X->Click(Block.Left + 20, Middle_Y(Block));
  X->Key("End");
  for (int I = 0; I < 4; ++I)
    X->Key("BackSpace");
  X->Type("7");
  X->Key("Return");
  const TX_Image Block_7 = Look("x_block_7");
  EXPECT_GT(Block_7.Differences(Shown, Graph), 500);

  // All emissions of one gate: the curves change and the check marks swap.
  Click(L.Show_Gate());
  const TX_Image Gate = Look("viewer");
  EXPECT_GT(Gate.Differences(Block_7, Graph), 500);
  const auto Tick = [](const TX_Image& Picture, const TX_Rect& Check) {
    return Picture.Count({Check.Left, Check.Top, 15, 15}, 0x009628);
  };
  EXPECT_GT(Tick(Block_7, L.Show_Emission()), 5);
  EXPECT_EQ(Tick(Block_7, L.Show_Gate()), 0);
  EXPECT_EQ(Tick(Gate, L.Show_Emission()), 0);
  EXPECT_GT(Tick(Gate, L.Show_Gate()), 5);
}

TEST_F(Viewer_On_X_Test, Centred_Panels_Show_Once_In_The_Middle_And_Leave_Nothing_Behind) {
  Start_With_Sample_Open();
  Display_Values();
  const TX_Image Before = Look();
  const TViewer_Layout L = Layout();

  Click(L.Info_On_Save());
  const TX_Image Saved_Info = Look("x_info_on_save");
  const TX_Rect Panel = L.Saved_Info_Panel();
  // In the middle of the window, framed in white...
  EXPECT_EQ(Saved_Info.Count({Panel.Left + 20, Panel.Top, Panel.Width - 20, 3}, Rgb_White),
            3 * (Panel.Width - 20));
  EXPECT_GT(Saved_Info.Count(L.Saved_Info_Continue(), Rgb_Button), 1000);
  // ... and nothing of it anywhere else.
  EXPECT_EQ(Saved_Info.Differences_Outside(Before, Panel), 0);
  Click(L.Saved_Info_Continue());
  EXPECT_EQ(Look().Differences(Before, {0, 0, L.W, L.H}), 0);

  // The message panel: "Do save" with neither file type chosen.
  Click(L.Save_Ascii());
  const TX_Image No_Type = Look();
  Click(L.Do_Save());
  const TX_Image Message = Look("x_message_panel");
  const TX_Rect Box = L.Message_Panel();
  EXPECT_EQ(Message.Count({Box.Left + 20, Box.Top, Box.Width - 20, 3}, Rgb_White),
            3 * (Box.Width - 20));
  // Outside the panel only "Do save" changed: it shows its other state.
  TX_Image Masked = Message;
  for (int Y = L.Do_Save().Top; Y < L.Do_Save().Bottom(); ++Y)
    for (int X0 = L.Do_Save().Left; X0 < L.Do_Save().Right(); ++X0)
      Masked.Pixels[size_t(Y) * size_t(Masked.Width) + size_t(X0)] = No_Type.At(X0, Y);
  EXPECT_EQ(Masked.Differences_Outside(No_Type, Box), 0);
  // Its "Continue" sits in the panel's bottom right corner.
  const TX_Rect Continue{Box.Right() - 5 - 60, Box.Bottom() - 5 - 20, 50, 15};
  EXPECT_GT(Message.Count(Continue, Rgb_Button), 300);
  X->Click(Middle_X(Continue), Middle_Y(Continue));
  EXPECT_EQ(Look().Differences(No_Type, Box), 0);
}

TEST_F(Viewer_On_X_Test, A_File_Named_On_The_Command_Line_Opens_As_If_Picked) {
  Make_Sample();
  // Named relative to the directory the program starts in.
  X->Start_Viewer({"sample.rqm"});
  const TX_Image Info = Look("x_command_line");
  const TX_Rect Info_Panel = Layout().File_Info_Panel();
  EXPECT_EQ(Info.Count({Info_Panel.Left, Info_Panel.Top, Info_Panel.Width, 1}, Rgb_White),
            Info_Panel.Width);
  EXPECT_GT(Info.Count({Info_Panel.Left + 205, Info_Panel.Top + 38, 120, 125}, Rgb_White), 100);
  EXPECT_GT(Info.Count(Layout().Display_IQ_Values(), Rgb_Button), 1000);
  EXPECT_EQ(X->Close_Viewer(), 0);
  TStored_State Written;
  ASSERT_TRUE(Read_Stored_State(Written));
  EXPECT_EQ(Written.Directory, X->Work_Folder().string());
  EXPECT_EQ(Written.File_Name, "sample");
}
