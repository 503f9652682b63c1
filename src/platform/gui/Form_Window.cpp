#include "platform/gui/Form.h"

#include <QGuiApplication>
#include <QScreen>

void TForm::Set_BorderIcons(TBorderIcons Value) {
  if (!Store_Changed(FBorder_Icons, Value))
    return;
  // Changing the flags hides a window: show it again as it was.
  const bool Was_Shown = isVisible();
  Qt::WindowFlags Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (Value & biSystemMenu)
    Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (Value & biMinimize)
    Flags |= Qt::WindowMinimizeButtonHint;
  if (Value & biMaximize)
    Flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(Flags);
  if (Was_Shown)
    show();
}

void TForm::Set_Position(TPosition Value) {
  FPosition = Value;
  if (Value != poScreenCenter)
    return;
  const QScreen* Screen = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!Screen)
    return;
  const QRect Area = Screen->availableGeometry();
  // A window's position is that of its frame.
  const QRect Frame = frameGeometry();
  move(Area.left() + (Area.width() - Frame.width()) / 2,
       Area.top() + (Area.height() - Frame.height()) / 2);
}
