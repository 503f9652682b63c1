// A control that can hold other controls and take the keyboard focus. Windowed controls always
// lie above their graphic siblings.
#pragma once

#include "platform/gui/Control.h"

#include <cstdint>
#include <functional>

// Key is a virtual-key code (VK_RETURN, VK_UP ...); a handler may set it to 0.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

class TWinControl : public TControl {
public:
  explicit TWinControl(QWidget* AOwner);

  void SetFocus() { setFocus(Qt::OtherFocusReason); }
  bool Focused() const { return hasFocus(); }
  // The controls whose parent this is, bottom of the sibling order first.
  int ControlCount() const;
  TControl* Controls(int Index) const;

  // The platform's keyboard hooks; the base versions raise the events.
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char32_t& Key);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

protected:
  bool Is_Windowed() const override { return true; }
  void paintEvent(QPaintEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
};
