// Starting the viewer, closing it and starting it again, and windows stored by an earlier run
// that do not suit this screen.
#include "Viewer_On_X.h"

#include <QImage>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

TEST_F(Viewer_On_X_Test, The_First_Start_Offers_Only_Get_File) {
  const TX_Image Picture = Start_Viewer();
  TX_Session::Review(Picture, "x_first_start");
  const TX_Rect Window = X->Window_Rect();
  EXPECT_EQ(Window.Left, 50);
  EXPECT_EQ(Window.Top, 50);
  EXPECT_EQ(Window.Width, 820);
  EXPECT_EQ(Window.Height, 883);
  const TViewer_Layout L = Layout();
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
  Look_Until("\"Display all emissions from gate\" is ticked",
             [](const TX_Image& P, const TViewer_Layout& L) { return Ticked(P, L.Show_Gate()); });
  Resize_Window(900, 800);
  const TX_Rect Before = X->Window_Rect();
  EXPECT_EQ(X->Close_Viewer(), 0);

  TStored_State Written;
  ASSERT_TRUE(Read_Stored_State(Written));
  EXPECT_EQ(Written.Show_Mode, 2);
  EXPECT_EQ(Written.Client_Width, 900);
  EXPECT_EQ(Written.Client_Height, 800);
  EXPECT_EQ(Written.Left, Before.Left);
  EXPECT_EQ(Written.Top, Before.Top);
  EXPECT_EQ(Written.File_Name, "sample");

  Start_Viewer();
  const TX_Rect After = X->Window_Rect();
  EXPECT_EQ(After.Left, Before.Left);
  EXPECT_EQ(After.Top, Before.Top);
  EXPECT_EQ(After.Width, 900);
  EXPECT_EQ(After.Height, 800);
  // The last file is offered at once, and the show mode comes back with it.
  Open_Get_File();
  Accept_File();
  const TX_Image Picture = Display_Values("x_restored");
  EXPECT_TRUE(Ticked(Picture, Layout().Show_Gate()));
  EXPECT_FALSE(Ticked(Picture, Layout().Show_Emission()));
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
  // As tall as the screen, at its top (no window manager here: no frame), the stored width and
  // left edge kept; and the only way to start, "Get file", is drawn on the screen (the window's
  // picture holds what the screen shows of it). The start waits for all that.
  TX_Session::Review(Start_Viewer({}, TX_Rect{50, 0, 1000, Screen_Height}), "x_tall_window");
}

TEST_F(Small_Screen_Test, A_Tiny_Stored_Window_Still_Shows_The_Get_File_Panel_Buttons) {
  Make_Sample();
  TStored_State State;
  State.Client_Width = 320;
  State.Client_Height = 400;
  State.Directory = X->Work_Folder().string();
  State.File_Name = "sample.rqm";
  Store_State(State);
  // Just large enough for the get-file panel and a margin of 5 pixels.
  const TX_Rect Panel = TViewer_Layout{}.Get_File_Panel();
  Start_Viewer({}, TX_Rect{50, 50, Panel.Right() + 5, Panel.Bottom() + 5});
  // The panel's "Accept" and "Cancel" are on the screen (the wait), and so is "Get file".
  EXPECT_TRUE(Shows_Button(Open_Get_File("x_tiny_window_get_file"), Layout().Get_File()));
  EXPECT_TRUE(Shows_Button(Accept_File(), Layout().File_Info()));
}

// The screenshot ./run takes where there is no display: it waits for the viewer's start to be
// done and drawn, also when the window stays where it was mapped (here the design's own place).
TEST_F(Viewer_On_X_Test, The_Screen_Shot_Waits_For_The_Start_Wherever_The_Window_Stands) {
  const std::string Sample = Make_Sample();
  TStored_State State;
  State.Left = 0;
  State.Top = 0;
  Store_State(State);
  const std::string Shot = (X->Work_Folder() / "shot.png").string();
  const pid_t Shooter = ::fork();
  if (Shooter == 0) {
    ::setenv("DISPLAY", X->Display_Name().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    const std::string Quiet = (X->Work_Folder() / "shot.log").string();
    if (!std::freopen(Quiet.c_str(), "w", stdout) || !std::freopen(Quiet.c_str(), "a", stderr))
      ::_exit(126);
    ::execl(SCREEN_SHOT, SCREEN_SHOT, "--placed", "RQMView", "--timeout", "15", Shot.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Start_Viewer({Sample}, TX_Rect{0, 0, 820, 883});
  int Status = -1;
  X->Wait_Until("the screenshot taken", [&] { return ::waitpid(Shooter, &Status, WNOHANG) != 0; });
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "the screenshot gave up waiting";
  // It shows the file opened: the file-info panel with its white frame, in the command area.
  QImage Picture(QString::fromStdString(Shot));
  ASSERT_FALSE(Picture.isNull());
  const TX_Rect Panel = TViewer_Layout{820, 883}.File_Info_Panel();
  int White = 0;
  for (int Px = Panel.Left; Px < Panel.Right(); ++Px)
    White += QColor(Picture.pixel(Px, Panel.Top)) == QColor(Qt::white);
  EXPECT_EQ(White, Panel.Width);
}
