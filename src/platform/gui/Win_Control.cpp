#include "platform/gui/Win_Control.h"

#include "platform/gui/Dispatch.h"
#include "platform/gui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

TWinControl::TWinControl(QWidget* AOwner) : TControl(AOwner) {}

int TWinControl::ControlCount() const {
  int Count = 0;
  for (QObject* Child : children())
    if (auto* Control = dynamic_cast<TControl*>(Child); Control && Control->Parent() == this)
      ++Count;
  return Count;
}

TControl* TWinControl::Controls(int Index) const {
  for (QObject* Child : children())
    if (auto* Control = dynamic_cast<TControl*>(Child); Control && Control->Parent() == this)
      if (Index-- == 0)
        return Control;
  return nullptr;
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown)
    OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp)
    OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
  if (OnKeyPress)
    OnKeyPress(this, Key);
}

void TWinControl::paintEvent(QPaintEvent* Event) {
  if (Has_Surface()) {
    TControl::paintEvent(Event);
    return;
  }
  QPainter Painter(this);
  Painter.fillRect(Event->rect(), Color_To_QColor(Color()));
}

void TWinControl::keyPressEvent(QKeyEvent* Event) {
  uint16_t Key = Virtual_Key(Event->key());
  TShiftState Shift = Shift_State(Event->modifiers(), QApplication::mouseButtons());
  if (Key != 0)
    Dispatch([&] { KeyDown(Key, Shift); });
  for (char32_t Character : Event->text().toUcs4()) {
    char32_t Typed = Character;
    Dispatch([&] { KeyPress(Typed); });
  }
}

void TWinControl::keyReleaseEvent(QKeyEvent* Event) {
  uint16_t Key = Virtual_Key(Event->key());
  TShiftState Shift = Shift_State(Event->modifiers(), QApplication::mouseButtons());
  if (Key != 0)
    Dispatch([&] { KeyUp(Key, Shift); });
}
