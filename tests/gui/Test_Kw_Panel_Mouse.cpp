// The painted panel under the mouse: resizing by its grips, moving, the forced move, the close
// icon, clicks, cursor shapes and the enter and leave events.
#include "Test_Kw_Panel_Fixture.h"

#include "platform/gui/Custom_Control.h"

#include <string>
#include <vector>

namespace {

// The panel lies at (50, 40) with a size of 100 x 60.
struct TGrip_Case {
  const char* Name;
  TPoint Press;
  int Action;
  // Where the press puts the cursor, in the panel's client coordinates.
  TPoint Grab;
  // The edges that follow the mouse.
  bool Left, Right, Top, Bottom;
};

const TGrip_Case Grip_Cases[] = {
    {"Left", {3, 30}, 1, {0, 30}, true, false, false, false},
    {"Right", {96, 30}, 2, {99, 30}, false, true, false, false},
    {"Top", {50, 2}, 3, {50, 0}, false, false, true, false},
    {"Bottom", {50, 55}, 4, {50, 59}, false, false, false, true},
    {"Top_Left", {9, 9}, 5, {0, 0}, true, false, true, false},
    {"Bottom_Left", {0, 50}, 6, {0, 59}, true, false, false, true},
    {"Top_Right", {90, 0}, 7, {99, 0}, false, true, true, false},
    {"Bottom_Right", {99, 59}, 8, {99, 59}, false, true, false, true},
};

class Kw_Panel_Grip_Test : public Kw_Panel_Test,
                           public ::testing::WithParamInterface<TGrip_Case> {};

TEST_P(Kw_Panel_Grip_Test, A_Grip_Drags_Its_Edges_Under_The_Cursor) {
  const TGrip_Case& Case = GetParam();
  Panel->Set_Sizeable(true);
  Panel->Set_Icon_Visible(false);
  const TPoint Grab = Screen(Case.Grab.X, Case.Grab.Y);
  Hover(Screen(Case.Press.X, Case.Press.Y));
  EXPECT_EQ(Events, std::vector<std::string>{"Enter"});
  Events.clear();
  Press(Screen(Case.Press.X, Case.Press.Y));
  EXPECT_EQ(Panel->Panel_Action(), Case.Action);
  EXPECT_EQ(Cursor(), Grab);
  // Grown by 10 on every side: the outline stands where the panel was.
  EXPECT_EQ(Bounds(), Rect(40, 30, 160, 110));
  // The moved cursor reports itself; the panel then paints its outline.
  Application->ProcessMessages();
  Save_For_Review(Panel, std::string("panel_resizing_") + Case.Name);
  EXPECT_GT(Count(Panel->Color_BorderBR(), Rect(14, 10, 108, 11)), 40);
  EXPECT_EQ(At(60, 40), Panel->Color());

  // Dragged by (+12, -8) in two steps, outside the parent for none of them.
  Drag(Point(Grab.X + 5, Grab.Y - 3));
  Drag(Point(Grab.X + 12, Grab.Y - 8));
  EXPECT_TRUE(Events.empty());
  Release(Point(Grab.X + 12, Grab.Y - 8));
  TRect Expected = Rect(50, 40, 150, 100);
  if (Case.Left)
    Expected.Left += 12;
  if (Case.Right)
    Expected.Right += 12;
  if (Case.Top)
    Expected.Top -= 8;
  if (Case.Bottom)
    Expected.Bottom -= 8;
  EXPECT_EQ(Bounds(), Expected);
  EXPECT_EQ(Panel->Panel_Action(), 0);
  EXPECT_EQ(Panel->Cursor(), crArrow);
  EXPECT_EQ(Events, std::vector<std::string>{"Resize"});
  // Painted in full again.
  EXPECT_EQ(At(50, 30), Panel->Color_Panel_Off());
}

INSTANTIATE_TEST_SUITE_P(Kw_Panel, Kw_Panel_Grip_Test, ::testing::ValuesIn(Grip_Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TMinimum_Case {
  const char* Name;
  TPoint Press;
  // One pixel of the drag, inward.
  TPoint Step;
  TRect Smallest;
};

TEST_F(Kw_Panel_Test, Resizing_Stops_At_A_Minimum_Size_Per_Edge) {
  Panel->Set_Sizeable(true);
  for (const TMinimum_Case& Case :
       {TMinimum_Case{"Right", {96, 30}, {-1, 0}, Rect(50, 40, 62, 100)},
        TMinimum_Case{"Left", {3, 30}, {1, 0}, Rect(139, 40, 150, 100)},
        TMinimum_Case{"Top", {50, 3}, {0, 1}, Rect(50, 89, 150, 100)},
        TMinimum_Case{"Bottom", {50, 56}, {0, -1}, Rect(50, 40, 150, 42)}}) {
    SCOPED_TRACE(Case.Name);
    Panel->SetBounds(50, 40, 100, 60);
    Press(Screen(Case.Press.X, Case.Press.Y));
    TPoint At = Cursor();
    for (int I = 0; I < 150; ++I) {
      At = Point(At.X + Case.Step.X, At.Y + Case.Step.Y);
      Drag(At);
    }
    Release(At);
    EXPECT_EQ(Bounds(), Case.Smallest);
  }
}

TEST_F(Kw_Panel_Test, A_Resize_Can_Go_Beyond_The_Parent) {
  Panel->Set_Sizeable(true);
  Press(Screen(96, 57));
  Drag(Point(Cursor().X + 250, Cursor().Y + 200));
  Release(Point(Cursor().X, Cursor().Y));
  EXPECT_EQ(Bounds(), Rect(50, 40, 400, 300));
}

TEST_F(Kw_Panel_Test, A_Movable_Panel_Follows_A_Left_Drag_Anywhere) {
  Panel->Set_Movable(true);
  TPoint Start = Screen(40, 30);
  Press(Start);
  EXPECT_EQ(Panel->Panel_Action(), 9);
  for (int I = 1; I <= 5; ++I)
    Drag(Point(Start.X - 14 * I, Start.Y + 5 * I));
  EXPECT_EQ(Panel->Cursor(), crSizeAll);
  Save_For_Review(Panel, "panel_dragged");
  // The dashed outline one pixel inside, nothing else.
  EXPECT_EQ(At(50, 30), Panel->Color());
  Release(Point(Start.X - 70, Start.Y + 25));
  EXPECT_EQ(Bounds(), Rect(-20, 65, 80, 125));
  EXPECT_EQ(Panel->Panel_Action(), 0);
  // A drag is no click, and no resize.
  EXPECT_TRUE(Reported().empty());
}

TEST_F(Kw_Panel_Test, Only_A_Left_Press_Starts_A_Move) {
  Panel->Set_Movable(true);
  for (Qt::MouseButton Button : {Qt::RightButton, Qt::MiddleButton}) {
    Press(Screen(40, 30), Button);
    EXPECT_EQ(Panel->Panel_Action(), 0);
    Drag(Screen(60, 50));
    Release(Screen(60, 50), Button);
    EXPECT_EQ(Bounds(), Rect(50, 40, 150, 100));
  }
}

struct TClick_Case {
  bool Sizeable;
  bool Movable;
  bool Clicks;
};

TEST_F(Kw_Panel_Test, Only_A_Fixed_Panel_Raises_OnClick) {
  for (const TClick_Case& Case :
       {TClick_Case{false, false, true}, TClick_Case{true, false, false},
        TClick_Case{false, true, false}, TClick_Case{true, true, false}}) {
    Panel->Set_Sizeable(Case.Sizeable);
    Panel->Set_Movable(Case.Movable);
    Events.clear();
    QTest::mouseClick(Panel, Qt::LeftButton, {}, QPoint(40, 30));
    EXPECT_EQ(Reported() == std::vector<std::string>{"Click"}, Case.Clicks)
        << "sizeable " << Case.Sizeable << " movable " << Case.Movable;
    EXPECT_EQ(Bounds(), Rect(50, 40, 150, 100));
  }
}

TEST_F(Kw_Panel_Test, A_Right_Press_Raises_OnRightClick) {
  Panel->Set_Movable(true);
  Press(Screen(40, 30), Qt::RightButton);
  Release(Screen(40, 30), Qt::RightButton);
  EXPECT_EQ(Reported(), std::vector<std::string>{"Right"});
  EXPECT_EQ(Panel->Panel_Action(), 0);
}

struct TIcon_Hit_Case {
  const char* Caption;
  TPoint At;
  bool Hides;
};

TEST_F(Kw_Panel_Test, A_Press_Inside_The_Close_Icon_Hides_The_Panel) {
  // The icon's outline runs from (80, Iy + 5) to (95, Iy + 20); only its inside is live.
  for (const TIcon_Hit_Case& Case :
       {TIcon_Hit_Case{"", {88, 12}, true}, TIcon_Hit_Case{"", {81, 6}, true},
        TIcon_Hit_Case{"", {94, 19}, true}, TIcon_Hit_Case{"", {95, 12}, false},
        TIcon_Hit_Case{"", {88, 5}, false}, TIcon_Hit_Case{"", {80, 12}, false},
        TIcon_Hit_Case{"Files", {88, 28}, true}, TIcon_Hit_Case{"Files", {88, 12}, false}}) {
    SCOPED_TRACE(testing::Message()
                 << "'" << Case.Caption << "' " << Case.At.X << ", " << Case.At.Y);
    Panel->Set_Caption(Case.Caption);
    Panel->SetBounds(50, 40, 100, 60);
    Panel->Show();
    Panel->Repaint();
    Events.clear();
    Hover(Screen(50, 30));
    Hover(Screen(Case.At.X, Case.At.Y));
    if (Case.Hides) {
      EXPECT_EQ(Panel->Cursor(), crArrow);
    }
    QTest::mouseClick(Panel, Qt::LeftButton, {}, QPoint(Case.At.X, Case.At.Y));
    EXPECT_EQ(Panel->Visible(), !Case.Hides);
    EXPECT_EQ(Panel->Panel_Action(), 0);
    // Closing is no click.
    EXPECT_EQ(Reported(), std::vector<std::string>{Case.Hides ? "Hide" : "Click"});
  }
}

TEST_F(Kw_Panel_Test, The_Close_Icon_Is_Dead_When_Hidden) {
  Panel->Set_Icon_Visible(false);
  Hover(Screen(88, 12));
  QTest::mouseClick(Panel, Qt::LeftButton, {}, QPoint(88, 12));
  EXPECT_TRUE(Panel->Visible());
  EXPECT_EQ(Reported(), std::vector<std::string>{"Click"});
}

struct TShape_Case {
  TPoint At;
  TCursor Shape;
};

TEST_F(Kw_Panel_Test, The_Cursor_Shows_What_A_Press_Would_Do) {
  Panel->Set_Sizeable(true);
  Panel->Set_Icon_Visible(false);
  for (const TShape_Case& Case :
       {TShape_Case{{3, 30}, crSizeWE}, TShape_Case{{90, 30}, crSizeWE},
        TShape_Case{{50, 9}, crSizeNS}, TShape_Case{{50, 50}, crSizeNS},
        TShape_Case{{2, 2}, crSizeNWSE}, TShape_Case{{97, 57}, crSizeNWSE},
        TShape_Case{{2, 57}, crSizeNESW}, TShape_Case{{97, 2}, crSizeNESW},
        TShape_Case{{10, 10}, crSizeAll}, TShape_Case{{89, 49}, crSizeAll}}) {
    Hover(Screen(Case.At.X, Case.At.Y));
    EXPECT_EQ(Panel->Cursor(), Case.Shape) << Case.At.X << ", " << Case.At.Y;
  }
  Panel->Set_Sizeable(false);
  Hover(Screen(3, 30));
  EXPECT_EQ(Panel->Cursor(), crSizeAll);
  // Making the panel unmovable also stops the four-way cursor.
  Panel->Set_Movable(true);
  Panel->Set_Movable(false);
  EXPECT_FALSE(Panel->Allow_MC_Change());
  Hover(Screen(40, 30));
  EXPECT_EQ(Panel->Cursor(), crArrow);
}

TEST_F(Kw_Panel_Test, A_Forced_Move_Follows_The_Mouse_Until_The_Next_Press_Is_Released) {
  SetCursorPos(Screen(30, 20).X, Screen(30, 20).Y);
  Panel->Set_Force_Panel_Move(true);
  EXPECT_EQ(Panel->Panel_Action(), 9);
  TPoint At = Cursor();
  for (int I = 0; I < 4; ++I) {
    At = Point(At.X + 6, At.Y + 4);
    Hover(At);
  }
  EXPECT_EQ(Bounds(), Rect(74, 56, 174, 116));
  // The press only ends the forcing; the panel keeps following until the release.
  Press(At);
  EXPECT_FALSE(Panel->Force_Panel_Move());
  EXPECT_EQ(Panel->Panel_Action(), 9);
  At = Point(At.X - 10, At.Y);
  Drag(At);
  Release(At);
  EXPECT_EQ(Bounds(), Rect(64, 56, 164, 116));
  EXPECT_EQ(Panel->Panel_Action(), 0);
  Hover(Point(At.X + 5, At.Y + 5));
  EXPECT_EQ(Bounds(), Rect(64, 56, 164, 116));
  // The press and release that ended it make a click on this fixed panel.
  EXPECT_EQ(Reported(), std::vector<std::string>{"Click"});
}

TEST_F(Kw_Panel_Test, A_Right_Press_Stops_A_Forced_Move_Without_Ending_It) {
  SetCursorPos(Screen(30, 20).X, Screen(30, 20).Y);
  Panel->Set_Force_Panel_Move(true);
  Hover(Screen(35, 20));
  EXPECT_EQ(Panel->Left(), 55);
  Press(Screen(30, 20), Qt::RightButton);
  Release(Screen(30, 20), Qt::RightButton);
  EXPECT_EQ(Panel->Panel_Action(), 0);
  EXPECT_TRUE(Panel->Force_Panel_Move());
  Hover(Screen(40, 20));
  EXPECT_EQ(Panel->Left(), 55);
  // No right click while forced; the next left press clears the forcing.
  EXPECT_TRUE(Reported().empty());
  QTest::mouseClick(Panel, Qt::LeftButton, {}, QPoint(40, 20));
  EXPECT_FALSE(Panel->Force_Panel_Move());
}

TEST_F(Kw_Panel_Test, Ending_A_Forced_Move_From_Code_Stops_It) {
  SetCursorPos(Screen(30, 20).X, Screen(30, 20).Y);
  Panel->Set_Force_Panel_Move(true);
  Panel->Set_Force_Panel_Move(false);
  EXPECT_EQ(Panel->Panel_Action(), 0);
  Hover(Screen(40, 30));
  EXPECT_EQ(Bounds(), Rect(50, 40, 150, 100));
}

TEST_F(Kw_Panel_Test, Enter_And_Leave_Are_Reported_And_Tracked) {
  Hover(Screen(40, 30));
  EXPECT_EQ(Events, std::vector<std::string>{"Enter"});
  EXPECT_TRUE(Panel->Mouse_Over_Pnl());
  EXPECT_EQ(Panel->Cursor(), crSizeAll);
  Hover(Screen(45, 33));
  EXPECT_EQ(Events, std::vector<std::string>{"Enter"});
  Events.clear();
  Hover(Screen(150, 30));
  ASSERT_TRUE(Wait_For([&] { return !Events.empty(); }));
  Application->ProcessMessages();
  // Both the platform's leave and the tracked one may report the same exit.
  EXPECT_GE(Events.size(), 1u);
  EXPECT_LE(Events.size(), 2u);
  EXPECT_EQ(Events, std::vector<std::string>(Events.size(), "Leave"));
  EXPECT_FALSE(Panel->Mouse_Over_Pnl());
}

TEST_F(Kw_Panel_Test, Going_Onto_A_Child_Control_Is_No_Leave) {
  auto* Child = new TCustomControl(Panel);
  Child->SetBounds(30, 20, 40, 20);
  Child->Set_Parent(Panel);
  Application->ProcessMessages();
  Hover(Screen(10, 30));
  Hover(Screen(40, 30));
  Application->ProcessMessages();
  EXPECT_EQ(Events, std::vector<std::string>{"Enter"});
  EXPECT_TRUE(Panel->Mouse_Over_Pnl());
  // Straight out of the panel from the child.
  Hover(Screen(40, 70));
  ASSERT_TRUE(Wait_For([&] { return Events.size() > 1; }));
  EXPECT_EQ(Events.back(), "Leave");
  EXPECT_FALSE(Panel->Mouse_Over_Pnl());
}

struct TInside_Case {
  // Offset from the panel's top-left screen corner.
  TPoint At;
  bool Inside;
};

TEST_F(Kw_Panel_Test, The_Tracked_Leave_Counts_Only_When_The_Cursor_Is_Outside_The_Window) {
  // The window rectangle's edges as the test reads them: the left column out, the column past
  // the right edge and the row past the bottom in.
  for (const TInside_Case& Case :
       {TInside_Case{{50, 30}, true}, TInside_Case{{1, 0}, true}, TInside_Case{{100, 60}, true},
        TInside_Case{{0, 30}, false}, TInside_Case{{101, 30}, false}, TInside_Case{{50, -1}, false},
        TInside_Case{{50, 61}, false}}) {
    SCOPED_TRACE(testing::Message() << Case.At.X << ", " << Case.At.Y);
    Hover(Screen(50, 30));
    Events.clear();
    TPoint Corner = Screen(0, 0);
    SetCursorPos(Corner.X + Case.At.X, Corner.Y + Case.At.Y);
    EXPECT_EQ(Panel->Cursor_Inside_Pnl(), Case.Inside);
    Panel->PeekMessageMouseLeave();
    EXPECT_EQ(Panel->Mouse_Over_Pnl(), Case.Inside);
    EXPECT_EQ(Events, Case.Inside ? std::vector<std::string>{} : std::vector<std::string>{"Leave"});
  }
}

} // namespace
