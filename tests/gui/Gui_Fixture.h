// Helpers of the GUI tests: a form on screen to hold controls, a recorder that answers the
// message box, and pictures of what is painted.
#pragma once

#include "platform/gui/Application.h"
#include "platform/gui/Control.h"
#include "platform/gui/Cursor_Calls.h"
#include "platform/gui/Form.h"
#include "platform/gui/Message_Box.h"
#include "platform/gui/Surface_Png.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Answers every message box while it lives and keeps the texts shown.
class TMessage_Recorder {
public:
  TMessage_Recorder() {
    FPrevious = Set_Message_Box_Hook([this](const std::string& Text) { Texts.push_back(Text); });
  }
  ~TMessage_Recorder() { Set_Message_Box_Hook(FPrevious); }
  TMessage_Recorder(const TMessage_Recorder&) = delete;
  TMessage_Recorder& operator=(const TMessage_Recorder&) = delete;

  std::vector<std::string> Texts;

private:
  TMessage_Box_Hook FPrevious;
};

// Gives the mouse back as a test found it at the start of the run: no button held, no cursor
// confinement. A test that destroys the control under a held button leaves the button down for
// Qt, which then delivers no enter or leave to the next test's controls.
inline void Free_The_Mouse() {
  ClipCursor(nullptr);
  const Qt::MouseButtons Held = QGuiApplication::mouseButtons();
  if (Held == Qt::NoButton)
    return;
  QWidget Target;
  Target.resize(10, 10);
  Target.show();
  if (!QTest::qWaitForWindowExposed(&Target))
    return;
  for (Qt::MouseButton Button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (Held & Button)
      QTest::mouseRelease(&Target, Button);
}

// A shown form of 300 x 200 for the controls under test.
class Gui_Test : public ::testing::Test {
protected:
  void SetUp() override {
    Free_The_Mouse();
    Form = new TForm;
    Form->SetBounds(0, 0, 300, 200);
    Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  }
  void TearDown() override {
    delete Form;
    Application->ProcessMessages();
  }
  // Processes events until Done holds or two seconds passed; true when it held.
  template <class F> static bool Wait_For(F Done) { return QTest::qWaitFor(Done, 2000); }

  TForm* Form = nullptr;
};

// Writes a picture of the control's surface for people to look at, when TARNEL_PNG_DIR names a
// directory.
inline void Save_For_Review(const TControl* Control, const std::string& Name) {
  if (const char* Directory = std::getenv("TARNEL_PNG_DIR"))
    Save_Surface_Png(Control, std::string(Directory) + "/" + Name + ".png");
}
