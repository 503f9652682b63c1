// The one-line edit field: text and its change event, the key-down and character hooks in the
// platform's order, the right-button release hook, select-all on focus, ground and border.
#include "Gui_Fixture.h"

#include "platform/gui/Edit.h"
#include "platform/gui/Keys.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records what its hooks saw; can drop characters and answer the right-button release.
class TEdit_Probe : public TEdit {
public:
  explicit TEdit_Probe(QWidget* AOwner) : TEdit(AOwner) {}

  std::vector<std::string> Log;
  char32_t Dropped = 0;
  bool Handle_Right_Release = false;

protected:
  void WMChar(char32_t& Key) override {
    Log.push_back("Char " + std::string(1, static_cast<char>(Key)));
    if (Key == Dropped)
      Key = 0;
    else
      TEdit::WMChar(Key);
  }
  bool WMRButtonUp(int X, int Y) override {
    Log.push_back("RButtonUp " + std::to_string(X) + "," + std::to_string(Y));
    return Handle_Right_Release;
  }
};

class Edit_Test : public Gui_Test {
protected:
  void SetUp() override {
    Gui_Test::SetUp();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
    Edit = new TEdit_Probe(Form);
    Edit->SetBounds(10, 10, 100, 21);
    Edit->Set_Parent(Form);
    Edit->OnChange = [this](TObject* Sender) {
      EXPECT_EQ(Sender, Edit);
      Changes.push_back(Edit->Text());
    };
    Edit->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
      Edit->Log.push_back("KeyDown " + std::to_string(Key));
      if (Key == Cleared_Key)
        Key = 0;
    };
    ASSERT_TRUE(Wait_For([&] { return Edit->isVisible(); }));
  }
  void Type(const char* Text) { QTest::keyClicks(Edit->Line_Edit(), Text); }

  TEdit_Probe* Edit = nullptr;
  std::vector<std::string> Changes;
  uint16_t Cleared_Key = 0;
};

TEST_F(Edit_Test, Setting_The_Text_Raises_OnChange_Only_When_It_Differs) {
  Edit->Set_Text("12");
  Edit->Set_Text("12");
  Edit->Set_Text("");
  EXPECT_EQ(Changes, (std::vector<std::string>{"12", ""}));
  EXPECT_EQ(Edit->Text(), "");
}

TEST_F(Edit_Test, A_Key_Runs_Key_Down_Then_The_Character_Hook_Then_The_Field) {
  Edit->SetFocus();
  std::vector<char32_t> Pressed;
  Edit->OnKeyPress = [&](TObject*, char32_t& Key) { Pressed.push_back(Key); };
  Type("a1");
  EXPECT_EQ(Edit->Log, (std::vector<std::string>{"KeyDown 65", "Char a", "KeyDown 49", "Char 1"}));
  EXPECT_EQ(Pressed, (std::vector<char32_t>{U'a', U'1'}));
  EXPECT_EQ(Edit->Text(), "a1");
  EXPECT_EQ(Changes, (std::vector<std::string>{"a", "a1"}));
  // Keys sent to the control itself take the same way.
  QTest::keyClick(Edit, Qt::Key_B);
  EXPECT_EQ(Edit->Text(), "a1b");
  EXPECT_EQ(Edit->Log.back(), "Char b");
}

TEST_F(Edit_Test, The_Character_Hook_Swallows_Or_Replaces_Characters) {
  Edit->SetFocus();
  Edit->Dropped = U'x';
  // A key-press handler may change the character: the field gets the new one.
  Edit->OnKeyPress = [](TObject*, char32_t& Key) {
    if (Key == U'q')
      Key = U'Q';
  };
  Type("axqb");
  EXPECT_EQ(Edit->Text(), "aQb");
}

TEST_F(Edit_Test, A_Key_Cleared_By_Key_Down_Or_Taking_The_Focus_Away_Is_Not_Passed_On) {
  Edit->Set_Text("abc");
  Edit->SetFocus();
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Home);
  Cleared_Key = VK_DELETE;
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Delete);
  EXPECT_EQ(Edit->Text(), "abc");
  Cleared_Key = 0;
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Delete);
  EXPECT_EQ(Edit->Text(), "bc");

  auto* Other = new TEdit(Form);
  Other->SetBounds(10, 40, 100, 21);
  Other->Set_Parent(Form);
  Edit->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { Other->SetFocus(); };
  Type("5");
  EXPECT_TRUE(Other->Focused());
  EXPECT_EQ(Edit->Text(), "bc");
  EXPECT_EQ(Other->Text(), "");
}

TEST_F(Edit_Test, Enter_And_Backspace_Reach_The_Character_Hook_Arrows_And_Delete_Do_Not) {
  Edit->Set_Text("ab");
  Edit->SetFocus();
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_End);
  Edit->Log.clear();
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Backspace);
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Return);
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Up);
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Down);
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Left);
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Delete);
  EXPECT_EQ(Edit->Log,
            (std::vector<std::string>{"KeyDown 8", "Char \b", "KeyDown 13", "Char \r", "KeyDown 38",
                                      "KeyDown 40", "KeyDown 37", "KeyDown 46"}));
  EXPECT_EQ(Edit->Text(), "");
  // Some systems give Delete the text DEL: it still is no character.
  Edit->Set_Text("xy");
  QTest::keyClick(Edit->Line_Edit(), Qt::Key_Home);
  Edit->Log.clear();
  Edit->Dropped = 0x7F;
  QKeyEvent Delete(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
  QApplication::sendEvent(Edit->Line_Edit(), &Delete);
  EXPECT_EQ(Edit->Log, std::vector<std::string>{"KeyDown 46"});
  EXPECT_EQ(Edit->Text(), "y");
}

TEST_F(Edit_Test, A_Right_Release_Goes_To_The_Hook_And_Opens_The_Menu_Unless_Handled) {
  Edit->Handle_Right_Release = true;
  QTest::mouseClick(Edit->Line_Edit(), Qt::RightButton, {}, QPoint(20, 5));
  EXPECT_EQ(Edit->Log, (std::vector<std::string>{"RButtonUp 20,5"}));
  Application->ProcessMessages();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  Edit->Handle_Right_Release = false;
  QTest::mouseClick(Edit->Line_Edit(), Qt::RightButton, {}, QPoint(20, 5));
  ASSERT_TRUE(Wait_For([] { return QApplication::activePopupWidget() != nullptr; }));
  EXPECT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
  QApplication::activePopupWidget()->close();
}

TEST_F(Edit_Test, AutoSelect_Selects_The_Whole_Text_When_The_Field_Takes_The_Focus) {
  auto* Other = new TEdit(Form);
  Other->SetBounds(10, 40, 100, 21);
  Other->Set_Parent(Form);
  Edit->Set_Text("1234");
  ASSERT_TRUE(Edit->AutoSelect());
  Edit->SetFocus();
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelLength(), 4);

  Other->SetFocus();
  Edit->Set_AutoSelect(false);
  Edit->SetFocus();
  EXPECT_EQ(Edit->SelLength(), 0);
  Edit->SelectAll();
  EXPECT_EQ(Edit->SelLength(), 4);
}

TEST_F(Edit_Test, A_Text_Wider_Than_The_Field_Shows_Its_Start) {
  // The value button's field: 50 pixels for a number in exponent form.
  Edit->SetBounds(10, 10, 50, 16);
  QLineEdit* Line = Edit->Line_Edit();
  Edit->Set_Text("1.2345678E+15");
  Application->ProcessMessages();
  ASSERT_GT(QFontMetrics(Line->font()).horizontalAdvance(Line->text()), Line->width());
  // Where the caret at the text's start stands: at the left edge unless the text scrolled.
  const auto Start_X = [&] {
    return Line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  };
  EXPECT_EQ(Line->cursorPosition(), 0);
  EXPECT_LT(Start_X(), 5) << "the field shows the end of its text";
  // Selected whole when the focus comes in: the start stays in view.
  Edit->SetFocus();
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelLength(), 13);
  EXPECT_LT(Start_X(), 5);
  Edit->SelectAll();
  EXPECT_LT(Start_X(), 5);
}

TEST_F(Edit_Test, The_Focus_Moving_Between_Fields_Raises_OnExit_Then_OnEnter) {
  auto* Other = new TEdit(Form);
  Other->SetBounds(10, 40, 100, 21);
  Other->Set_Parent(Form);
  std::vector<std::string> Log;
  Edit->OnEnter = [&](TObject* Sender) { Log.push_back(Sender == Edit ? "Enter 1" : "?"); };
  Edit->OnExit = [&](TObject* Sender) { Log.push_back(Sender == Edit ? "Exit 1" : "?"); };
  Other->OnEnter = [&](TObject* Sender) { Log.push_back(Sender == Other ? "Enter 2" : "?"); };
  Edit->SetFocus();
  Other->SetFocus();
  Edit->SetFocus();
  EXPECT_EQ(Log, (std::vector<std::string>{"Enter 1", "Exit 1", "Enter 2", "Enter 1"}));
}

TEST_F(Edit_Test, The_Field_Shows_Its_Ground_Colour_And_Its_Border_Style) {
  Edit->Set_Color(clYellow);
  Edit->Set_BorderStyle(bsNone);
  Application->ProcessMessages();
  QImage Shown = Edit->grab().toImage();
  EXPECT_EQ(Rgb_To_Color(Shown.pixel(0, 0)), clYellow);
  EXPECT_EQ(Rgb_To_Color(Shown.pixel(50, 1)), clYellow);

  Edit->Set_BorderStyle(bsSingle);
  Edit->Set_Ctl3D(false);
  Application->ProcessMessages();
  Shown = Edit->grab().toImage();
  EXPECT_EQ(Rgb_To_Color(Shown.pixel(50, 0)), clBlack);
  EXPECT_EQ(Rgb_To_Color(Shown.pixel(50, 5)), clYellow);
}

TEST_F(Edit_Test, The_Field_Takes_Its_Parents_Colour_Only_When_Asked) {
  Form->Set_Color(clAqua);
  EXPECT_EQ(Edit->Color(), clWindow);
  auto* Inherits = new TEdit(Form);
  Inherits->Set_ParentColor(true);
  Inherits->SetBounds(10, 40, 100, 21);
  Inherits->Set_Parent(Form);
  Inherits->Set_BorderStyle(bsNone);
  ASSERT_TRUE(Wait_For([&] { return Inherits->isVisible(); }));
  EXPECT_EQ(Inherits->Color(), clAqua);
  EXPECT_EQ(Rgb_To_Color(Inherits->grab().toImage().pixel(50, 2)), clAqua);
}

TEST_F(Edit_Test, An_Error_In_A_Handler_Goes_To_The_Application_Handler) {
  TMessage_Recorder Recorder;
  Edit->SetFocus();
  Edit->OnKeyDown = [](TObject*, uint16_t&, TShiftState) { throw std::runtime_error("Key fault"); };
  Edit->OnChange = [](TObject*) { throw std::runtime_error("Change fault"); };
  Type("7");
  EXPECT_EQ(Recorder.Texts, (std::vector<std::string>{"Key fault", "Change fault"}));
  EXPECT_EQ(Edit->Text(), "7");
}

} // namespace
