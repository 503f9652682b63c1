#include "platform/gui/Keys.h"

uint16_t Virtual_Key(int Qt_Key) {
  if ((Qt_Key >= Qt::Key_0 && Qt_Key <= Qt::Key_9) || (Qt_Key >= Qt::Key_A && Qt_Key <= Qt::Key_Z))
    return static_cast<uint16_t>(Qt_Key);
  if (Qt_Key >= Qt::Key_F1 && Qt_Key <= Qt::Key_F24)
    return static_cast<uint16_t>(VK_F1 + (Qt_Key - Qt::Key_F1));
  switch (Qt_Key) {
  case Qt::Key_Backspace:
    return VK_BACK;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return VK_TAB;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return VK_RETURN;
  case Qt::Key_Shift:
    return VK_SHIFT;
  case Qt::Key_Control:
    return VK_CONTROL;
  case Qt::Key_Alt:
    return VK_MENU;
  case Qt::Key_Escape:
    return VK_ESCAPE;
  case Qt::Key_Space:
    return VK_SPACE;
  case Qt::Key_PageUp:
    return VK_PRIOR;
  case Qt::Key_PageDown:
    return VK_NEXT;
  case Qt::Key_End:
    return VK_END;
  case Qt::Key_Home:
    return VK_HOME;
  case Qt::Key_Left:
    return VK_LEFT;
  case Qt::Key_Up:
    return VK_UP;
  case Qt::Key_Right:
    return VK_RIGHT;
  case Qt::Key_Down:
    return VK_DOWN;
  case Qt::Key_Insert:
    return VK_INSERT;
  case Qt::Key_Delete:
    return VK_DELETE;
  default:
    return 0;
  }
}

TShiftState Shift_State(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
  TShiftState Shift;
  if (Modifiers & Qt::ShiftModifier)
    Shift << ssShift;
  if (Modifiers & Qt::AltModifier)
    Shift << ssAlt;
  if (Modifiers & Qt::ControlModifier)
    Shift << ssCtrl;
  if (Buttons & Qt::LeftButton)
    Shift << ssLeft;
  if (Buttons & Qt::RightButton)
    Shift << ssRight;
  if (Buttons & Qt::MiddleButton)
    Shift << ssMiddle;
  return Shift;
}
