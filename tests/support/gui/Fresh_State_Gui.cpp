// The module state of the programs with the viewer's layers: every layer, the mouse given back
// as a test found it at the start of the run, and no message box left to a person.
#include "Fresh_State.h"

#include "analysis/Analysis_State.h"
#include "controls/Controls_State.h"
#include "data/Tarnel_Data.h"
#include "platform/gui/Cursor_Calls.h"
#include "platform/gui/Gui_State.h"
#include "platform/gui/Message_Box.h"
#include "platform/system/System_State.h"
#include "window/Window_State.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace {

// A test that destroys the control under a held button leaves the button down for Qt, which
// then delivers no enter or leave to the next test's controls.
void Release_Held_Buttons() {
  const Qt::MouseButtons Held = QGuiApplication::mouseButtons();
  if (Held == Qt::NoButton)
    return;
  ClipCursor(nullptr);
  QWidget Target;
  Target.resize(10, 10);
  Target.show();
  if (!QTest::qWaitForWindowExposed(&Target))
    return;
  for (Qt::MouseButton Button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (Held & Button)
      QTest::mouseRelease(&Target, Button);
}

} // namespace

void Reset_Module_State() {
  Release_Held_Buttons();
  Reset_System_State();
  Reset_Shared_State();
  Reset_Analysis_State();
  Reset_Gui_State();
  Reset_Controls_State();
  Reset_Window_State();
  // A message box no test expected must not block the run.
  Set_Message_Box_Hook(
      [](const std::string& Text) { ADD_FAILURE() << "Unexpected message box: " << Text; });
}
