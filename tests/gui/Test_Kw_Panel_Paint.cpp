// The painted panel's picture: body by state, border, cut corner, frame, close icon, caption
// strip, the dashed outline of an operation in progress, and centring.
#include "Test_Kw_Panel_Fixture.h"

#include <string>

namespace {

constexpr TColor Ground = clNavy;
constexpr TColor Panel_On = clGreen;
constexpr TColor Panel_Off = clOlive;
constexpr TColor Border_TL = clMaroon;
constexpr TColor Border_BR = clYellow;
constexpr TColor Cadre = clAqua;
constexpr TColor Icon = clRed;

// Colours that tell every part of the picture apart.
class Kw_Panel_Paint_Test : public Kw_Panel_Test {
protected:
  void SetUp() override {
    Kw_Panel_Test::SetUp();
    Panel->Set_Color_Ground(Ground);
    Panel->Set_Color_Panel_On(Panel_On);
    Panel->Set_Color_Panel_Off(Panel_Off);
    Panel->Set_Color_BorderTL(Border_TL);
    Panel->Set_Color_BorderBR(Border_BR);
    Panel->Set_Color_Cadre(Cadre);
    Panel->Set_Color_Icon(Icon);
  }
  // The first row of the body: the height of the caption strip.
  int Body_Top() const {
    for (int Y = 0; Y < Panel->Height(); ++Y)
      if (At(Panel->Width() - 2, Y) != Ground)
        return Y;
    return -1;
  }
};

TEST_F(Kw_Panel_Test, A_New_Panel_Has_Its_Documented_Settings) {
  TKw_Panel_V1 Fresh(nullptr);
  EXPECT_EQ(Fresh.BoundsRect(), Rect(1, 1, 76, 36));
  EXPECT_EQ(Fresh.Color_Icon(), 7358528);
  EXPECT_EQ(Fresh.Color_BorderTL(), 8217936);
  EXPECT_EQ(Fresh.Color_BorderBR(), 16777215);
  EXPECT_EQ(Fresh.Color_Ground(), 7358528);
  EXPECT_EQ(Fresh.Color_Panel_On(), 2107456);
  EXPECT_EQ(Fresh.Color_Panel_Off(), 7358528);
  EXPECT_EQ(Fresh.Color_Cadre(), 16777215);
  EXPECT_FALSE(Fresh.Cadre_Visible());
  EXPECT_EQ(Fresh.Cadre_Width(), 2);
  EXPECT_TRUE(Fresh.Icon_Visible());
  EXPECT_EQ(Fresh.Panel_State(), Off);
  EXPECT_EQ(Fresh.Panel_Action(), 0);
  EXPECT_EQ(Fresh.Caption_Font()->Color(), 8421504);
  EXPECT_EQ(Fresh.Caption(), "");
  EXPECT_FALSE(Fresh.Sizeable());
  EXPECT_FALSE(Fresh.Movable());
  EXPECT_FALSE(Fresh.Centered());
  EXPECT_TRUE(Fresh.Rounded());
  EXPECT_EQ(Fresh.NbPixRounded(), 4);
  EXPECT_FALSE(Fresh.Force_Panel_Move());
  EXPECT_TRUE(Fresh.Allow_MC_Change());
  EXPECT_FALSE(Fresh.Mouse_Over_Pnl());
}

struct TState_Case {
  const char* Name;
  TState State;
  const char* Caption;
  TColor Body;
  // Top and left edges; the bottom and right ones take the other border colour.
  TColor First;
};

class Kw_Panel_State_Test : public Kw_Panel_Paint_Test,
                            public ::testing::WithParamInterface<TState_Case> {};

TEST_P(Kw_Panel_State_Test, Body_And_Border_Show_The_State) {
  const TState_Case& Case = GetParam();
  Panel->Set_Panel_State(Case.State);
  Panel->Set_Caption(Case.Caption);
  Panel->Set_Icon_Visible(false);
  Panel->Repaint();
  Save_For_Review(Panel, std::string("panel_state_") + Case.Name);
  TColor Second = Case.First == Border_TL ? Border_BR : Border_TL;
  int Iy = Body_Top();
  EXPECT_EQ(Iy, std::string(Case.Caption).empty() ? 0 : 16);
  EXPECT_EQ(At(50, 40), Case.Body);
  EXPECT_EQ(At(0, 40), Case.First);
  EXPECT_EQ(At(50, Iy), Case.First);
  EXPECT_EQ(At(99, Iy), Second);
  EXPECT_EQ(At(99, 40), Second);
  EXPECT_EQ(At(50, 59), Second);
  EXPECT_EQ(At(0, 59), Case.First);
  // The cut corner: a diagonal in the first colour with the ground above it.
  EXPECT_EQ(At(0, Iy + 4), Case.First);
  EXPECT_EQ(At(2, Iy + 2), Case.First);
  EXPECT_EQ(At(4, Iy), Case.First);
  EXPECT_EQ(At(0, Iy), Ground);
  EXPECT_EQ(At(1, Iy + 1), Ground);
}

INSTANTIATE_TEST_SUITE_P(
    Kw_Panel, Kw_Panel_State_Test,
    ::testing::Values(TState_Case{"Off", Off, "", Panel_Off, Border_TL},
                      TState_Case{"On", On, "", Panel_On, Border_BR},
                      TState_Case{"Grayed", Grayed, "", Panel_Off, Border_TL},
                      TState_Case{"On_Caption", On, "Files", Panel_On, Border_BR},
                      TState_Case{"Grayed_Caption", Grayed, "Files", Panel_Off, Border_TL}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Kw_Panel_Paint_Test, The_Cut_Corner_Is_A_Ground_Triangle_With_Legs_Of_N_Plus_One) {
  // A frame of width 0 draws nothing: the fill alone shows.
  Panel->Set_Cadre_Visible(true);
  Panel->Set_Cadre_Width(0);
  Panel->Set_Icon_Visible(false);
  for (int N : {0, 4, 10}) {
    Panel->Set_NbPixRounded(N);
    Panel->Repaint();
    for (int X = 0; X < N + 4; ++X)
      for (int Y = 0; Y < N + 4; ++Y)
        ASSERT_EQ(At(X, Y), Y <= N - X ? Ground : Panel_Off)
            << "N " << N << " at " << X << ", " << Y;
  }
  Panel->Set_Rounded(false);
  Panel->Repaint();
  EXPECT_EQ(Count(Ground, Rect(0, 0, 100, 60)), 0);
}

TEST_F(Kw_Panel_Paint_Test, A_Square_Panel_Has_Its_Border_Round_The_Whole_Body) {
  Panel->Set_Rounded(false);
  Panel->Set_Icon_Visible(false);
  Panel->Repaint();
  EXPECT_EQ(At(0, 0), Border_TL);
  EXPECT_EQ(At(98, 0), Border_TL);
  EXPECT_EQ(At(99, 0), Border_BR);
  EXPECT_EQ(At(99, 59), Border_BR);
  EXPECT_EQ(At(0, 59), Border_TL);
  EXPECT_EQ(Count(Border_TL, Rect(1, 1, 99, 59)), 0);
  EXPECT_EQ(Count(Border_BR, Rect(1, 1, 99, 59)), 0);
}

TEST_F(Kw_Panel_Paint_Test, The_Frame_Lies_Inside_The_Edges_With_Its_Width) {
  Panel->Set_Icon_Visible(false);
  Panel->Set_Cadre_Visible(true);
  for (bool Rounded : {false, true}) {
    for (int W : {1, 2, 3, 5}) {
      SCOPED_TRACE(testing::Message() << "width " << W << (Rounded ? " rounded" : " square"));
      Panel->Set_Rounded(Rounded);
      Panel->Set_Cadre_Width(W);
      Panel->Repaint();
      Save_For_Review(Panel, "panel_frame_" + std::to_string(W) + (Rounded ? "_rounded" : ""));
      EXPECT_EQ(At(W - 1, 30), Cadre);
      EXPECT_EQ(At(W, 30), Panel_Off);
      EXPECT_EQ(At(100 - W, 30), Cadre);
      EXPECT_EQ(At(99 - W, 30), Panel_Off);
      EXPECT_EQ(At(50, W - 1), Cadre);
      EXPECT_EQ(At(50, W), Panel_Off);
      EXPECT_EQ(At(50, 60 - W), Cadre);
      EXPECT_EQ(At(50, 59 - W), Panel_Off);
      EXPECT_EQ(At(99, 59), Cadre);
      EXPECT_EQ(Count(Border_TL, Rect(0, 0, 100, 60)), 0);
      EXPECT_EQ(Count(Border_BR, Rect(0, 0, 100, 60)), 0);
      if (Rounded) {
        // The diagonal closes the cut; the ground stays outside it.
        EXPECT_EQ(At(0, 0), Ground);
        EXPECT_EQ(At(2, 2), Cadre);
        EXPECT_EQ(At(W + 3, W + 3), Panel_Off);
      } else {
        EXPECT_EQ(At(0, 0), Cadre);
      }
    }
  }
}

TEST_F(Kw_Panel_Paint_Test, A_Visible_Frame_Of_Width_Zero_Leaves_The_Body_Bare) {
  Panel->Set_Cadre_Visible(true);
  Panel->Set_Cadre_Width(0);
  Panel->Set_Icon_Visible(false);
  Panel->Repaint();
  EXPECT_EQ(At(0, 30), Panel_Off);
  EXPECT_EQ(At(99, 30), Panel_Off);
  EXPECT_EQ(At(50, 59), Panel_Off);
  EXPECT_EQ(Count(Cadre, Rect(0, 0, 100, 60)), 0);
}

TEST_F(Kw_Panel_Paint_Test, The_Frame_Encloses_The_Caption_Strip) {
  Panel->Set_Caption("Files");
  Panel->Set_Cadre_Visible(true);
  Panel->Set_Rounded(false);
  Panel->Repaint();
  EXPECT_EQ(At(50, 0), Cadre);
  EXPECT_EQ(At(0, 8), Cadre);
  EXPECT_EQ(At(3, 8), Ground);
  EXPECT_EQ(At(3, 30), Panel_Off);
}

struct TIcon_Case {
  const char* Caption;
  bool Cadre_Visible;
  int Cadre_Width;
  int Iy;
  int Inset;
};

TEST_F(Kw_Panel_Paint_Test, The_Close_Icon_Is_A_Crossed_Square_In_The_Top_Right_Of_The_Body) {
  for (const TIcon_Case& Case :
       {TIcon_Case{"", false, 2, 0, 5}, TIcon_Case{"Files", false, 2, 16, 5},
        TIcon_Case{"", true, 2, 0, 5}, TIcon_Case{"", true, 4, 0, 7},
        TIcon_Case{"Files", true, 1, 16, 4}}) {
    SCOPED_TRACE(testing::Message() << "caption '" << Case.Caption << "' frame "
                                    << Case.Cadre_Visible << " width " << Case.Cadre_Width);
    Panel->Set_Cadre_Visible(false);
    Panel->Set_Cadre_Width(Case.Cadre_Width);
    Panel->Set_Cadre_Visible(Case.Cadre_Visible);
    Panel->Set_Caption(Case.Caption);
    Panel->Repaint();
    int R = 100 - Case.Inset;
    int T = Case.Iy + Case.Inset;
    for (TPoint Corner : {Point(R, T), Point(R, T + 15), Point(R - 15, T + 15), Point(R - 15, T)})
      EXPECT_EQ(At(Corner.X, Corner.Y), Icon) << Corner.X << ", " << Corner.Y;
    EXPECT_EQ(At(R - 13, T + 13), Icon);
    EXPECT_EQ(At(R - 8, T + 8), Icon);
    EXPECT_EQ(At(R - 13, T + 2), Icon);
    EXPECT_EQ(At(R - 8, T + 7), Icon);
    // The cross lines leave out their end points.
    EXPECT_EQ(At(R - 2, T + 2), Panel_Off);
    EXPECT_EQ(At(R - 2, T + 13), Panel_Off);
    EXPECT_EQ(At(R - 7, T + 4), Panel_Off);
    // Clear of the frame.
    EXPECT_EQ(At(R + 1, T + 8), Panel_Off);
  }
  Panel->Set_Icon_Visible(false);
  Panel->Repaint();
  EXPECT_EQ(Count(Icon, Rect(0, 0, 100, 60)), 0);
}

TEST_F(Kw_Panel_Paint_Test, The_Caption_Strip_Is_As_High_As_The_Font_Asks_With_Centred_Text) {
  Panel->Set_Icon_Visible(false);
  Panel->Set_Caption("Files");
  Panel->Repaint();
  Save_For_Review(Panel, "panel_caption");
  EXPECT_EQ(Body_Top(), 16);
  EXPECT_EQ(At(50, 16), Border_TL);
  // The text, in the caption font's grey on the ground, centred.
  int Text_Width = Panel->Canvas->TextWidth("Files");
  int Text_Left = 50 - Text_Width / 2;
  EXPECT_GT(Count(clGray, Rect(Text_Left, 4, Text_Left + Text_Width, 16)), 0);
  EXPECT_EQ(Count(clGray, Rect(0, 0, Text_Left, 16)), 0);
  EXPECT_EQ(Count(clGray, Rect(Text_Left + Text_Width, 0, 100, 16)), 0);
  EXPECT_EQ(Count(clGray, Rect(0, 0, 100, 4)), 0);

  // A given font becomes the caption font itself.
  TFont Big;
  Big.Set_Height(-16);
  Big.Set_Color(clWhite);
  Panel->Set_Caption_Font(&Big);
  EXPECT_EQ(Panel->Caption_Font(), &Big);
  Panel->Repaint();
  // Size 12 + 5 + |12 - 16|.
  EXPECT_EQ(Body_Top(), 21);
  EXPECT_GT(Count(clWhite, Rect(0, 4, 100, 21)), 0);
  EXPECT_EQ(Count(clGray, Rect(0, 0, 100, 60)), 0);
  // Later changes to that font show at the next paint.
  Big.Set_Height(-11);
  Panel->Repaint();
  EXPECT_EQ(Body_Top(), 16);
  TFont Default;
  Panel->Set_Caption_Font(&Default);

  Panel->Set_Caption("");
  Panel->Repaint();
  EXPECT_EQ(Count(Ground, Rect(5, 0, 100, 60)), 0);
}

struct TOutline_Case {
  const char* Name;
  bool Icon_Visible;
  bool Cadre_Visible;
  // The pen that the full paint left on the canvas.
  TColor Pen;
  int Pen_Width;
};

TEST_F(Kw_Panel_Paint_Test, An_Operation_In_Progress_Paints_Only_A_Dashed_Outline) {
  Panel->Set_Cadre_Width(3);
  for (const TOutline_Case& Case :
       {TOutline_Case{"icon", true, true, Icon, 1}, TOutline_Case{"frame", false, true, Cadre, 3},
        TOutline_Case{"border", false, false, Border_BR, 1}}) {
    SCOPED_TRACE(Case.Name);
    Panel->Set_Icon_Visible(Case.Icon_Visible);
    Panel->Set_Cadre_Visible(Case.Cadre_Visible);
    Panel->Repaint();
    // A forced move starts one; its outline stands one pixel inside.
    SetCursorPos(Screen(30, 30).X, Screen(30, 30).Y);
    Panel->Set_Force_Panel_Move(true);
    ASSERT_EQ(Panel->Panel_Action(), 9);
    Save_For_Review(Panel, std::string("panel_moving_") + Case.Name);
    TColor Erased = Panel->Color();
    EXPECT_EQ(Count(Erased, Rect(6, 4, 95, 56)), 89 * 52);
    // Dashed: some of the line in the pen, some not.
    int On_Line = Count(Case.Pen, Rect(6, 1, 97, 2));
    EXPECT_GT(On_Line, 20);
    EXPECT_LT(On_Line, 91);
    EXPECT_GT(Count(Case.Pen, Rect(98, 1, 99, 59)), 10);
    EXPECT_GT(Count(Case.Pen, Rect(6, 58, 97, 59)), 20);
    EXPECT_EQ(Count(Case.Pen, Rect(6, 0, 97, 1)) > 0, Case.Pen_Width > 1);
    // The cut corner's diagonal, with nothing outside it.
    EXPECT_NE(At(3, 3), Erased);
    EXPECT_EQ(At(0, 0), Erased);
    Panel->Set_Force_Panel_Move(false);
    EXPECT_EQ(Panel->Panel_Action(), 0);
    EXPECT_EQ(At(50, 30), Panel_Off);
  }
}

TEST_F(Kw_Panel_Paint_Test, A_Centred_Panel_Is_Centred_Before_It_Paints_And_Cannot_Be_Dragged) {
  Panel->Set_Movable(true);
  Panel->Set_Centered(true);
  EXPECT_FALSE(Panel->Movable());
  // The form's client area is 300 x 200.
  EXPECT_EQ(Bounds(), Rect(100, 70, 200, 130));
  // Sized by the program, it is centred again at once: a paint never moves it.
  Panel->SetBounds(0, 0, 75, 35);
  EXPECT_EQ(Bounds(), Rect(113, 83, 188, 118));
  Panel->Repaint();
  EXPECT_EQ(Bounds(), Rect(113, 83, 188, 118));
  // And it follows its parent's size.
  Form->SetBounds(Form->Left(), Form->Top(), 400, 300);
  EXPECT_EQ(Bounds(), Rect(163, 133, 238, 168));
  Form->SetBounds(Form->Left(), Form->Top(), 300, 200);
  Press(Screen(30, 20));
  Drag(Screen(60, 40));
  Release(Screen(60, 40));
  EXPECT_EQ(Bounds(), Rect(113, 83, 188, 118));
}

struct TLook_Case {
  const char* Name;
  bool Rounded;
  int Corner;
  bool Cadre_Visible;
  int Cadre_Width;
  TColor Ground;
  TColor Off;
};

TEST_F(Kw_Panel_Test, The_Window_Panel_Looks_Paint_Their_Frame_And_Corner) {
  // The floating panels and group boxes of the main window.
  for (const TLook_Case& Case : {TLook_Case{"get_file", true, 10, true, 2, clBlack, 7358528},
                                 TLook_Case{"info", true, 10, true, 3, clBlack, 7358528},
                                 TLook_Case{"commands", false, 0, true, 0, clBlack, 7358528},
                                 TLook_Case{"file_info", false, 0, true, 1, 7358528, 7358528},
                                 TLook_Case{"browse", true, 10, false, 2, 7358528, 7358528}}) {
    SCOPED_TRACE(Case.Name);
    Panel->SetBounds(20, 20, 200, 120);
    Panel->Set_Rounded(Case.Rounded);
    Panel->Set_NbPixRounded(Case.Corner);
    Panel->Set_Cadre_Width(Case.Cadre_Width);
    Panel->Set_Cadre_Visible(Case.Cadre_Visible);
    Panel->Set_Color_Cadre(clWhite);
    Panel->Set_Color_Ground(Case.Ground);
    Panel->Set_Color_Panel_On(11165021);
    Panel->Set_Color_Panel_Off(Case.Off);
    Panel->Repaint();
    Save_For_Review(Panel, std::string("panel_look_") + Case.Name);
    EXPECT_EQ(At(100, 60), Case.Off);
    EXPECT_EQ(At(0, 0), Case.Rounded ? Case.Ground : (Case.Cadre_Width > 0 ? clWhite : Case.Off));
    if (Case.Cadre_Visible && Case.Cadre_Width > 0) {
      EXPECT_EQ(At(100, Case.Cadre_Width - 1), clWhite);
      EXPECT_EQ(At(199, 119), clWhite);
    }
    if (Case.Rounded) {
      EXPECT_EQ(At(5, 5), Case.Cadre_Visible ? clWhite : Panel->Color_BorderTL());
    }
  }
}

} // namespace
