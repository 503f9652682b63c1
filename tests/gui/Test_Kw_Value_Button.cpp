// The value button from the keyboard and from code: Enter, the arrows, the character filter, the
// conversion error, the bounds, IntValue, and the disabled button.
#include "Test_Kw_Value_Button_Fixture.h"

#include "platform/gui/Number_Text.h"
#include "platform/system/Text_Format.h"

#include <QApplication>
#include <string>
#include <vector>

namespace {

TEST_F(Value_Button_Test, A_New_Button_Has_The_Constructors_Settings) {
  auto* Fresh = new TKw_Value_Button_V1(Holder);
  EXPECT_EQ(Fresh->Marge(), 4);
  EXPECT_EQ(Fresh->Width_Edit_Zone(), 60);
  EXPECT_EQ(Fresh->Height_Edit_Zone(), 20);
  EXPECT_EQ(Fresh->Pot_Height_Ratio(), 5);
  EXPECT_EQ(Fresh->Value(), 0.0);
  EXPECT_EQ(Fresh->Max(), 100.0);
  EXPECT_EQ(Fresh->Min(), -100.0);
  EXPECT_EQ(Fresh->Zoom_Factor(), 5);
  EXPECT_EQ(Fresh->Fine_And_Corse(), 2);
  EXPECT_EQ(Fresh->Caption_Height(), -30);
  EXPECT_EQ(Fresh->Caption_Pos(), Kw_Value_Button_V2::T_Top);
  EXPECT_EQ(Fresh->Edit_Color(), clWhite);
  EXPECT_EQ(Fresh->FloatFormat(), ffFixed);
  EXPECT_EQ(Fresh->Precision(), 4);
  EXPECT_EQ(Fresh->Ndigit(), 0);
  EXPECT_EQ(Fresh->Increment(), 1.0);
  EXPECT_TRUE(Fresh->Cadre_Visible());
  EXPECT_EQ(Fresh->Cadre_Width(), 1);
  EXPECT_EQ(Fresh->Color_Cadre(), clWhite);
  EXPECT_EQ(Fresh->Num()->Parent(), Fresh);
  EXPECT_EQ(Fresh->Num()->BorderStyle(), bsNone);
  EXPECT_TRUE(Fresh->Num()->AutoSelect());
  EXPECT_FALSE(Fresh->Num()->ParentColor());
}

struct TEnter_Case {
  const char* Typed;
  double Value;
};

TEST_F(Value_Button_Test, Enter_Takes_The_Typed_Value_Clamped_And_Always_Announces_It) {
  const std::vector<TEnter_Case> Cases = {
      {"0", 1}, {"2e3", 2000}, {"2000000", 1000000}, {"55", 55}, {"-7", 1}, {"12.6", 12.6},
  };
  const std::string Separator(1, Locale_Decimal_Separator());
  for (const TEnter_Case& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    Announced.clear();
    std::string Typed = Case.Typed;
    if (const size_t Dot = Typed.find('.'); Dot != std::string::npos)
      Typed.replace(Dot, 1, Separator);
    Type(Typed.c_str());
    Press_Key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Button->Value(), Case.Value);
    EXPECT_EQ(Announced, std::vector<double>{Case.Value});
    EXPECT_EQ(Button->Num()->Text(), Float_To_Str_F(Case.Value, ffFixed, 8, 0));
    EXPECT_EQ(Button->TextValue(), Button->Num()->Text());
    // The focus leaves the edit for the button itself.
    EXPECT_TRUE(Button->Focused());
  }
  // Enter on the value already shown announces it again; 12.6 shows as "13".
  Announced.clear();
  Button->Num()->SetFocus();
  Press_Key(Qt::Key_Return);
  EXPECT_EQ(Announced, std::vector<double>{13});
  EXPECT_EQ(Announced_Int, (std::vector<int32_t>{1, 2000, 1000000, 55, 1, 13, 13}));
}

TEST_F(Value_Button_Test, Text_That_Is_No_Number_Restores_The_Value_Without_An_Event) {
  Button->Set_Value(42);
  for (const char* Typed : {"e", "--", "1e", "+", "1-2"}) {
    SCOPED_TRACE(Typed);
    Type(Typed);
    ASSERT_EQ(Button->Num()->Text(), Typed);
    Press_Key(Qt::Key_Return);
    EXPECT_EQ(Button->Value(), 42);
    EXPECT_EQ(Button->IntValue(), 42);
    EXPECT_EQ(Button->Num()->Text(), "42");
    // The user stays in the edit to try again.
    EXPECT_TRUE(Button->Num()->Focused());
  }
  EXPECT_TRUE(Announced.empty());
}

struct TArrow_Case {
  double Start;
  double Increment;
  Qt::Key Key;
  double Value;
  bool Announced;
};

TEST_F(Value_Button_Test, The_Arrows_Step_By_The_Increment_Within_The_Bounds) {
  const std::vector<TArrow_Case> Cases = {
      {10, 1, Qt::Key_Up, 11, true},
      {10, 1, Qt::Key_Down, 9, true},
      {10, 250, Qt::Key_Up, 260, true},
      {1, 1, Qt::Key_Down, 1, false},
      {1000000, 1, Qt::Key_Up, 1000000, false},
      {999999.5, 1, Qt::Key_Up, 1000000, true},
      {1.5, 5, Qt::Key_Down, 1, true},
  };
  for (const TArrow_Case& Case : Cases) {
    SCOPED_TRACE(Case.Start);
    Button->Set_Increment(Case.Increment);
    Button->Set_Value(Case.Start);
    Button->Num()->SetFocus();
    Announced.clear();
    Press_Key(Case.Key);
    EXPECT_EQ(Button->Value(), Case.Value);
    EXPECT_EQ(Announced.size(), Case.Announced ? 1u : 0u);
    if (Case.Announced) {
      EXPECT_EQ(Button->Num()->Text(), Float_To_Str_F(Case.Value, ffFixed, 8, 0));
    }
    // The arrows leave the focus in the edit.
    EXPECT_TRUE(Button->Num()->Focused());
  }
}

TEST_F(Value_Button_Test, Only_What_Can_Make_A_Number_Can_Be_Typed) {
  const char Separator = Locale_Decimal_Separator();
  const char Other_Separator = Separator == '.' ? ',' : '.';
  std::string Typed = std::string("12abcxyz+-") + Separator + Other_Separator + "Ee5 /*";
  Type(Typed.c_str());
  EXPECT_EQ(Button->Num()->Text(), std::string("12+-") + Separator + "Ee5");
  // Backspace still edits.
  Press_Key(Qt::Key_Backspace);
  EXPECT_EQ(Button->Num()->Text(), std::string("12+-") + Separator + "Ee");
  EXPECT_EQ(Button->TextValue(), Button->Num()->Text());
}

TEST_F(Value_Button_Test, Text_Not_Confirmed_Gives_Way_To_The_Value_At_The_Next_Paint) {
  Type("777");
  EXPECT_EQ(Button->TextValue(), "777");
  EXPECT_EQ(Button->Value(), 10);
  Button->Repaint();
  EXPECT_EQ(Button->Num()->Text(), "10");
  EXPECT_EQ(Button->TextValue(), "10");
  EXPECT_TRUE(Announced.empty());
}

TEST_F(Value_Button_Test, Values_And_Bounds_Set_From_Code_Are_Clamped_Without_An_Event) {
  Button->Set_Value(5000000);
  EXPECT_EQ(Button->Value(), 1000000);
  Button->Set_Value(-3);
  EXPECT_EQ(Button->Value(), 1);
  Button->Set_Value(500);
  Button->Set_Max(200);
  EXPECT_EQ(Button->Value(), 200);
  EXPECT_EQ(Button->IntValue(), 200);
  Button->Set_Min(300);
  EXPECT_EQ(Button->Value(), 300);
  EXPECT_EQ(Button->IntValue(), 300);
  // With Min above Max the value sits on Max.
  EXPECT_EQ(Button->CheckValue(250), 200);
  EXPECT_EQ(Button->CheckValue(-1e9), 200);
  Button->Set_Min(1);
  Button->Set_Max(1000000);
  EXPECT_EQ(Button->CheckValue(250), 250);
  Button->Repaint();
  EXPECT_EQ(Button->Num()->Text(), "300");
  EXPECT_TRUE(Announced.empty());
}

TEST_F(Value_Button_Test, An_Empty_Range_Shows_No_Number_Until_It_Holds_Values_Again) {
  // The window's settings with a count of 0 for the maximum.
  Button->Set_Value(7);
  Button->Set_Max(0);
  Button->Repaint();
  EXPECT_EQ(Button->Num()->Text(), "");
  EXPECT_EQ(Button->TextValue(), "");
  Button->Set_Max(5);
  Button->Set_Value(3);
  Button->Repaint();
  EXPECT_EQ(Button->Num()->Text(), "3");
  // Min equal to Max is one value, not an empty range.
  Button->Set_Max(1);
  Button->Repaint();
  EXPECT_EQ(Button->Num()->Text(), "1");
  EXPECT_TRUE(Announced.empty());
}

TEST_F(Value_Button_Test, IntValue_Rounds_Halves_To_Even) {
  Button->Set_Min(-100);
  Button->Set_Max(100);
  const std::vector<std::pair<double, int32_t>> Cases = {
      {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.5001, 3}};
  for (const auto& [Value, Rounded] : Cases) {
    Button->Set_Value(Value);
    EXPECT_EQ(Button->IntValue(), Rounded) << Value;
  }
  // The arrows and the announcement use the same rounding.
  Button->Set_Value(0.5);
  Button->Set_Increment(2);
  Button->Num()->SetFocus();
  Press_Key(Qt::Key_Up);
  EXPECT_EQ(Announced_Int, std::vector<int32_t>{2});
}

TEST_F(Value_Button_Test, A_Disabled_Button_Takes_No_Keys_And_Sends_The_Focus_Away) {
  Button->Set_Value(25);
  Button->Set_Disabled(true);
  EXPECT_TRUE(Button->Num()->Disabled());
  for (Qt::Key Key : {Qt::Key_5, Qt::Key_Return, Qt::Key_Up, Qt::Key_Backspace, Qt::Key_Delete}) {
    Button->Num()->SetFocus();
    Button->Num()->SelectAll();
    QTest::keyClick(Field(), Key);
    EXPECT_EQ(Button->Num()->Text(), "25");
    EXPECT_TRUE(Button->Focused());
  }
  EXPECT_EQ(Button->Value(), 25);
  EXPECT_TRUE(Announced.empty());
  Button->Set_Disabled(false);
  Type("26");
  Press_Key(Qt::Key_Return);
  EXPECT_EQ(Announced, std::vector<double>{26});
}

TEST_F(Value_Button_Test, A_Right_Release_On_The_Edit_Raises_Its_Event_And_Opens_No_Menu) {
  int Right_Clicks = 0;
  Button->Num()->Set_OnRightClick([&](TObject* Sender) {
    EXPECT_EQ(Sender, Button->Num());
    ++Right_Clicks;
  });
  QTest::mouseClick(Field(), Qt::RightButton, {}, QPoint(10, 5));
  Application->ProcessMessages();
  EXPECT_EQ(Right_Clicks, 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // Without a handler the release is still kept from the edit.
  Button->Num()->Set_OnRightClick(nullptr);
  QTest::mouseClick(Field(), Qt::RightButton, {}, QPoint(10, 5));
  Application->ProcessMessages();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(Value_Button_Test, A_Right_Press_On_The_Button_Raises_The_Panels_Right_Click) {
  int Right_Clicks = 0;
  Button->Set_OnRightClick([&](TObject*) { ++Right_Clicks; });
  QTest::mouseClick(Button, Qt::RightButton, {}, QPoint(2, 2));
  EXPECT_EQ(Right_Clicks, 1);
  EXPECT_EQ(Button->Pot.data(), nullptr);
}

} // namespace
