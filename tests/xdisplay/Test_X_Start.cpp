// Starting the viewer, closing it and starting it again, and windows stored by an earlier run
// that do not suit this screen.
#include "Viewer_On_X.h"

#include <filesystem>

namespace {

// The command buttons' body, as a share of their rectangle: the button is there and visible.
bool Shows_Button(const TX_Image& Picture, const TX_Rect& Button) {
  return Picture.Count(Button, Rgb_Button) > Button.Width * Button.Height / 2;
}

} // namespace

TEST_F(Viewer_On_X_Test, The_First_Start_Offers_Only_Get_File) {
  X->Start_Viewer();
  const TX_Rect Window = X->Window_Rect();
  EXPECT_EQ(Window.Left, 50);
  EXPECT_EQ(Window.Top, 50);
  EXPECT_EQ(Window.Width, 820);
  EXPECT_EQ(Window.Height, 883);
  const TX_Image Picture = Look("x_first_start");
  const TViewer_Layout L = Layout();
  EXPECT_TRUE(Shows_Button(Picture, L.Get_File()));
  // No graph yet: the window's black ground above the command area.
  EXPECT_EQ(Picture.Count(L.Graph(), Rgb_Black), L.Graph().Width * L.Graph().Height);
  // The command area's ground everywhere but on the one button.
  const TX_Rect Below_Buttons = L.In_Command_Area(10, 45, 500, 250);
  EXPECT_EQ(Picture.Count(Below_Buttons, Rgb_Blue_Grey),
            Below_Buttons.Width * Below_Buttons.Height);
  TStored_State Written;
  ASSERT_TRUE(Read_Stored_State(Written)) << "no Tarnel.Cfg beside the program";
  EXPECT_EQ(Written.Client_Width, 820);
  EXPECT_EQ(Written.Directory, "d:\\data");
}

TEST_F(Viewer_On_X_Test, Closing_And_Starting_Again_Restores_The_Window_And_The_Selections) {
  TStored_State State;
  State.Top = 70;
  State.Left = 110;
  Start_With_Sample_Open(State);
  Display_Values();
  Click(Layout().Show_Gate());
  X->Resize_Window(900, 800);
  const TX_Rect Before = X->Window_Rect();
  EXPECT_EQ(X->Close_Viewer(), 0);

  TStored_State Written;
  ASSERT_TRUE(Read_Stored_State(Written));
  EXPECT_EQ(Written.Show_Mode, 2);
  EXPECT_EQ(Written.Client_Width, 900);
  EXPECT_EQ(Written.Client_Height, 800);
  EXPECT_EQ(Written.File_Name, "sample");

  X->Start_Viewer();
  const TX_Rect After = X->Window_Rect();
  EXPECT_EQ(After.Left, Before.Left);
  EXPECT_EQ(After.Top, Before.Top);
  EXPECT_EQ(After.Width, 900);
  EXPECT_EQ(After.Height, 800);
  // The last file is offered at once, and the show mode comes back with it.
  Click(Layout().Get_File());
  Click(Layout().Get_File_Accept());
  Display_Values();
  const TX_Image Picture = Look("x_restored");
  const auto Tick = [&](const TX_Rect& Check) {
    return Picture.Count({Check.Left, Check.Top, 15, 15}, 0x009628);
  };
  EXPECT_GT(Tick(Layout().Show_Gate()), 5);
  EXPECT_EQ(Tick(Layout().Show_Emission()), 0);
}

class Small_Screen_Test : public Viewer_On_X_Test {
protected:
  void SetUp() override {
    Screen_Width = 1600;
    Screen_Height = 1200;
    Viewer_On_X_Test::SetUp();
  }
};

TEST_F(Small_Screen_Test, A_Window_Stored_Taller_Than_The_Screen_Comes_Back_Within_It) {
  TStored_State State;
  State.Client_Width = 1000;
  State.Client_Height = 3000;
  Store_State(State);
  X->Start_Viewer();
  const TX_Rect Window = X->Window_Rect();
  EXPECT_GE(Window.Left, 0);
  EXPECT_GE(Window.Top, 0);
  EXPECT_LE(Window.Bottom(), Screen_Height);
  EXPECT_LE(Window.Right(), Screen_Width);
  EXPECT_EQ(Window.Width, 1000);
  // The only way to start, "Get file", is on the screen.
  const TX_Image Screen = X->Settled_Screen();
  TX_Rect Button = Layout().Get_File();
  Button.Left += Window.Left;
  Button.Top += Window.Top;
  TX_Session::Review(Screen, "x_tall_window");
  EXPECT_TRUE(Shows_Button(Screen, Button));
}

TEST_F(Small_Screen_Test, A_Tiny_Stored_Window_Still_Shows_The_Get_File_Panel_Buttons) {
  Make_Sample();
  TStored_State State;
  State.Client_Width = 320;
  State.Client_Height = 400;
  State.Directory = X->Work_Folder().string();
  State.File_Name = "sample.rqm";
  Store_State(State);
  X->Start_Viewer();
  Click(Layout().Get_File());
  const TX_Image Picture = Look("x_tiny_window_get_file");
  EXPECT_TRUE(Shows_Button(Picture, Layout().Get_File_Accept()));
  EXPECT_TRUE(Shows_Button(Picture, Layout().Get_File_Cancel()));
  EXPECT_TRUE(Shows_Button(Picture, Layout().Get_File()));
  Click(Layout().Get_File_Accept());
  EXPECT_TRUE(Shows_Button(Look(), Layout().File_Info()));
}
