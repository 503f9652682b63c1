// Painted button and the mouse: the toggle on a left press, what other presses do, the hover
// colour, the enter and leave events and the hand cursor.
#include "Test_Kw_Button_Support.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

// Drives one button with simulated mouse input and checks what follows: its state, the events it
// raises and the colour painted in its middle. The fixture hangs counting or recording handlers on
// the button, and the tests compare those records after each gesture. Moves are sent to the form
// in form coordinates, while presses and clicks go straight to the button in its own. Some
// notifications arrive only once the message queue runs, so tests that look between two of them
// send the move without pumping the queue.
constexpr TColor Default_On = 16744576;
constexpr TColor Default_Off = 10493984;
constexpr TColor Hover = clYellow;

// A button at 20, 20 that records its events.
class Kw_Button_Mouse_Test : public Kw_Button_Test {
protected:
  void SetUp() override {
    Kw_Button_Test::SetUp();
    // With these bounds the form point (50, 30) is the button's own (30, 10), the middle of the 60
    // by 20 body, and Away at (295, 195) lies well outside.
    Btn->SetBounds(20, 20, 60, 20);
    Btn->Set_OnChange_State([this](TObject* Sender) {
      Senders.push_back(Sender);
      // The new state is painted before the owner hears of it.
      Body_Seen.push_back(Pixel_At(Btn, 30, 10));
    });
    Btn->Set_OnMouseEnter([this](TObject*) { ++Enters; });
    Btn->Set_OnMouseLeave([this](TObject*) { ++Leaves; });
    Btn->OnMouseDown = [this](TObject*) { ++Downs; };
    Btn->OnMouseMove = [this](TObject*) { ++Moves; };
    Btn->OnClick = [this](TObject*) { ++Clicks; };
    Btn->Repaint();
  }
  // Moves the mouse over the form (form coordinates) and lets the notifications arrive.
  void Move_To(QPoint At) {
    QTest::mouseMove(Form, At);
    Application->ProcessMessages();
  }
  TColor Body() const { return Pixel_At(Btn, 30, 10); }

  std::vector<TObject*> Senders;
  std::vector<TColor> Body_Seen;
  int Enters = 0;
  int Leaves = 0;
  int Downs = 0;
  int Moves = 0;
  int Clicks = 0;
};

// Each pass makes two left presses, so the state goes Off, On, Off and the next pass starts from
// Off again. Neither permission may affect the toggle: all four combinations expect the same
// states and senders.
TEST_F(Kw_Button_Mouse_Test, Each_Left_Press_Toggles_And_Raises_OnChange_State) {
  for (bool Cursor_Change : {false, true})
    for (bool Hover_Change : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "Allow_MC_Change " << Cursor_Change << ", Allow_MO_Change " << Hover_Change);
      Btn->Set_Allow_MC_Change(Cursor_Change);
      Btn->Set_Allow_MO_Change(Hover_Change);
      Senders.clear();
      Body_Seen.clear();
      QTest::mousePress(Btn, Qt::LeftButton, {}, QPoint(30, 10));
      // On the press, not on the release.
      EXPECT_EQ(Btn->Status(), Btn_On);
      EXPECT_EQ(Senders, std::vector<TObject*>{Btn});
      QTest::mouseRelease(Btn, Qt::LeftButton, {}, QPoint(30, 10));
      QTest::mouseClick(Btn, Qt::LeftButton, {}, QPoint(30, 10));
      EXPECT_EQ(Btn->Status(), Btn_Off);
      EXPECT_EQ(Senders, (std::vector<TObject*>{Btn, Btn}));
      // With hover changes allowed the hover colour can stand in place of the state colour, so the
      // recorded colours are compared only without them.
      if (!Hover_Change) {
        EXPECT_EQ(Body_Seen, (std::vector<TColor>{Default_On, Default_Off}));
      }
      Move_To(Away);
    }
  // Two clicks a pass, one from the separate press and release and one from mouseClick, times four
  // passes makes 8.
  EXPECT_EQ(Clicks, 8);
}

// No Repaint is called between the setter and the reading, so Set_Status has to bring the new
// colour to the surface itself. Hover changes are turned off to keep the state colour in sight.
TEST_F(Kw_Button_Mouse_Test, Setting_The_State_From_Code_Repaints_Without_An_Event) {
  Btn->Set_Allow_MO_Change(false);
  Btn->Set_Status(Btn_On);
  EXPECT_EQ(Body(), Default_On);
  Btn->Set_Status(Btn_Off);
  EXPECT_EQ(Body(), Default_Off);
  EXPECT_TRUE(Senders.empty());
}

TEST_F(Kw_Button_Mouse_Test, A_Press_On_The_Caption_Toggles_Like_One_On_The_Body) {
  Btn->Set_Caption_Pos(T_right);
  Btn->Set_Caption("On Binary file");
  Btn->Repaint();
  // A caption at the right widens the control past its 60-pixel body. At the least width allowed
  // here, 71, the click lands at x = 68, beyond the body.
  ASSERT_GT(Btn->Width(), 70);
  QTest::mouseClick(Btn, Qt::LeftButton, {}, QPoint(Btn->Width() - 3, 10));
  EXPECT_EQ(Btn->Status(), Btn_On);
  EXPECT_EQ(Senders.size(), 1u);
}

struct TGesture_Case {
  const char* Name;
  // Takes the button as an argument because the cases are built before any fixture, and so before
  // any button, exists.
  std::function<void(TKw_Button_V1*)> Gesture;
  TBtn_State Status;
  // Changes counts OnChange_State and Downs counts OnMouseDown. They differ when a press is
  // reported without toggling: Right_Click expects 0 changes and 1 down.
  int Changes;
  int Downs;
};

void PrintTo(const TGesture_Case& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Kw_Button_Gesture_Test : public Kw_Button_Mouse_Test,
                               public ::testing::WithParamInterface<TGesture_Case> {};

TEST_P(Kw_Button_Gesture_Test, Only_Left_Presses_Toggle) {
  const TGesture_Case& Case = GetParam();
  Case.Gesture(Btn);
  EXPECT_EQ(Btn->Status(), Case.Status);
  EXPECT_EQ(static_cast<int>(Senders.size()), Case.Changes);
  // The platform's own handling of every press still runs.
  EXPECT_EQ(Downs, Case.Downs);
}

const QPoint On_Body(30, 10);

INSTANTIATE_TEST_SUITE_P(
    Kw_Button, Kw_Button_Gesture_Test,
    ::testing::Values(
        TGesture_Case{"Right_Click",
                      [](TKw_Button_V1* B) { QTest::mouseClick(B, Qt::RightButton, {}, On_Body); },
                      Btn_Off, 0, 1},
        TGesture_Case{"Middle_Click",
                      [](TKw_Button_V1* B) { QTest::mouseClick(B, Qt::MiddleButton, {}, On_Body); },
                      Btn_Off, 0, 1},
        // Press, release, double click, press: the second press is the double-click message.
        TGesture_Case{"Left_Double_Click",
                      [](TKw_Button_V1* B) {
                        QTest::mouseDClick(B, Qt::LeftButton, {}, On_Body);
                        QTest::mouseRelease(B, Qt::LeftButton, {}, On_Body);
                      },
                      Btn_On, 1, 2},
        TGesture_Case{"Left_Click_Then_Double_Click",
                      [](TKw_Button_V1* B) {
                        QTest::mouseClick(B, Qt::LeftButton, {}, On_Body);
                        QTest::mouseDClick(B, Qt::LeftButton, {}, On_Body);
                        QTest::mouseRelease(B, Qt::LeftButton, {}, On_Body);
                        QTest::mouseClick(B, Qt::LeftButton, {}, On_Body);
                      },
                      Btn_Off, 2, 3},
        TGesture_Case{"Right_Double_Click",
                      [](TKw_Button_V1* B) {
                        QTest::mouseDClick(B, Qt::RightButton, {}, On_Body);
                        QTest::mouseRelease(B, Qt::RightButton, {}, On_Body);
                      },
                      Btn_Off, 0, 2}),
    [](const ::testing::TestParamInfo<TGesture_Case>& Info) { return Info.param.Name; });

TEST_F(Kw_Button_Mouse_Test, Coming_Over_Shows_The_Hover_Colour_And_Leaving_Reports_Twice) {
  Btn->Set_Status(Btn_On);
  Move_To(QPoint(50, 30));
  EXPECT_TRUE(Btn->Mouse_Over_Btn());
  EXPECT_EQ(Enters, 1);
  EXPECT_EQ(Body(), Hover);
  // Entering is reported once per visit: these two further moves inside the button leave Enters at
  // 1.
  Move_To(QPoint(55, 31));
  Move_To(QPoint(60, 32));
  EXPECT_EQ(Enters, 1);
  EXPECT_GE(Moves, 2);

  // Sent without Move_To, which would also run the queue: Leaves would then already be 2 and the
  // state between the two leaves could not be seen.
  QTest::mouseMove(Form, Away);
  // The platform's leave comes at once; the one asked for by the mouse moves follows.
  EXPECT_EQ(Leaves, 1);
  EXPECT_FALSE(Btn->Mouse_Over_Btn());
  EXPECT_EQ(Body(), Default_On);
  Application->ProcessMessages();
  EXPECT_EQ(Leaves, 2);
  EXPECT_FALSE(Btn->Mouse_Over_Btn());
  EXPECT_EQ(Body(), Default_On);
  EXPECT_TRUE(Senders.empty());
}

TEST_F(Kw_Button_Mouse_Test, The_First_Move_Counts_As_Coming_Over_When_No_Enter_Came) {
  Btn->Set_Allow_MC_Change(true);
  // Calling the handler directly skips the platform's enter, so the button must notice from the
  // move itself that the mouse has come. The flag, the enter event, the hand cursor and the hover
  // colour all follow from this one call.
  Btn->MouseMove({}, 5, 5);
  EXPECT_TRUE(Btn->Mouse_Over_Btn());
  EXPECT_EQ(Enters, 1);
  EXPECT_EQ(Moves, 1);
  EXPECT_EQ(Btn->Cursor(), crHandPoint);
  EXPECT_EQ(Pixel_At(Btn, 30, 10), Hover);
  Btn->MouseMove({}, 6, 5);
  EXPECT_EQ(Enters, 1);
  EXPECT_EQ(Moves, 2);
}

TEST_F(Kw_Button_Mouse_Test, The_Move_Event_Is_Raised_Even_When_The_Enter_Handler_Fails) {
  Btn->Set_OnMouseEnter([](TObject*) { throw std::runtime_error("enter failed"); });
  // The exception has to reach the caller and still not cost the move event. Raising the two
  // events in plain sequence, enter first, would leave Moves at 0.
  EXPECT_THROW(Btn->MouseMove({}, 5, 5), std::runtime_error);
  EXPECT_EQ(Moves, 1);
}

struct THover_Case {
  bool Allow_MO_Change;
  TBtn_State Status;
  TColor Over;
};

void PrintTo(const THover_Case& Case, std::ostream* Out) {
  *Out << "Allow_MO_Change " << Case.Allow_MO_Change << ", "
       << (Case.Status == Btn_On ? "On" : "Off");
}

class Kw_Button_Hover_Test : public Kw_Button_Mouse_Test,
                             public ::testing::WithParamInterface<THover_Case> {};

TEST_P(Kw_Button_Hover_Test, The_Hover_Colour_Hides_The_State_Only_When_Allowed) {
  const THover_Case& Case = GetParam();
  Btn->Set_Allow_MO_Change(Case.Allow_MO_Change);
  Btn->Set_Status(Case.Status);
  // The body colour expected once the mouse has left again; with hover changes not allowed it
  // equals Case.Over.
  const TColor State_Colour = Case.Status == Btn_On ? Default_On : Default_Off;
  Move_To(QPoint(50, 30));
  EXPECT_EQ(Body(), Case.Over);
  Move_To(Away);
  EXPECT_EQ(Body(), State_Colour);
}

INSTANTIATE_TEST_SUITE_P(Kw_Button, Kw_Button_Hover_Test,
                         ::testing::Values(THover_Case{true, Btn_Off, Hover},
                                           THover_Case{true, Btn_On, Hover},
                                           THover_Case{false, Btn_Off, Default_Off},
                                           THover_Case{false, Btn_On, Default_On}));

TEST_F(Kw_Button_Mouse_Test, The_Hand_Cursor_Shows_Over_The_Button_When_Allowed) {
  Move_To(QPoint(50, 30));
  EXPECT_EQ(Btn->Cursor(), crDefault);
  Move_To(Away);
  EXPECT_EQ(Btn->Cursor(), crDefault);

  Btn->Set_Allow_MC_Change(true);
  Move_To(QPoint(50, 30));
  EXPECT_EQ(Btn->Cursor(), crHandPoint);
  QTest::mouseMove(Form, Away);
  // The platform's leave puts the default cursor back; the requested leave arms the hand again
  // for the next visit (a control's cursor shows only while the mouse is over it).
  EXPECT_EQ(Btn->Cursor(), crDefault);
  Application->ProcessMessages();
  EXPECT_EQ(Btn->Cursor(), crHandPoint);
}

TEST_F(Kw_Button_Mouse_Test, A_Disabled_Button_Ignores_The_Mouse) {
  Btn->Set_Disabled(true);
  Move_To(QPoint(50, 30));
  EXPECT_FALSE(Btn->Mouse_Over_Btn());
  EXPECT_EQ(Enters, 0);
  EXPECT_EQ(Moves, 0);
  EXPECT_EQ(Body(), Default_Off);
  QTest::mouseClick(Btn, Qt::LeftButton, {}, QPoint(30, 10));
  EXPECT_EQ(Btn->Status(), Btn_Off);
  EXPECT_TRUE(Senders.empty());
  // OnMouseDown is still raised for a disabled button, while the toggle and its event are held
  // back.
  EXPECT_EQ(Downs, 1);
  Move_To(Away);
  EXPECT_EQ(Leaves, 0);

  // Disabled while the mouse is over: it stays "over" until enabled and left.
  Btn->Set_Disabled(false);
  Move_To(QPoint(50, 30));
  ASSERT_TRUE(Btn->Mouse_Over_Btn());
  // Disabling freezes the hover state: the colour stays, the leave below is not reported, and
  // Leaves is still 0 for both halves of the test.
  Btn->Set_Disabled(true);
  EXPECT_EQ(Body(), Hover);
  Move_To(Away);
  EXPECT_TRUE(Btn->Mouse_Over_Btn());
  EXPECT_EQ(Leaves, 0);
}

} // namespace
