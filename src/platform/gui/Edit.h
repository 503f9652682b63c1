// The platform's one-line edit field, over a QLineEdit that fills the control.
//
// Keys reach the program the platform's way: first the key-down hook with the virtual-key code
// (KeyDown, OnKeyDown), then each character it types through the character hook (WMChar, then
// KeyPress and OnKeyPress); a character set to 0 there is swallowed and the field never sees it.
// A key whose code a key-down handler set to 0 does not reach the field (its characters still
// do), nor does a key after which the field no longer has the focus.
#pragma once

#include "platform/gui/Win_Control.h"

#include <string>

class QLineEdit;

enum TBorderStyle { bsNone, bsSingle };

class TEdit : public TWinControl {
public:
  explicit TEdit(QWidget* AOwner);
  ~TEdit() override;

  std::string Text() const;
  // Raises OnChange when the text differs from the one shown.
  void Set_Text(const std::string& Value);
  // The whole text gets selected whenever the focus comes into the field from the keyboard or
  // the program (a click places the caret as usual).
  bool AutoSelect() const { return FAuto_Select; }
  void Set_AutoSelect(bool Value) { FAuto_Select = Value; }
  // A click that brings the focus into the field selects the whole text as well, so that what
  // is typed then replaces it; later clicks place the caret.
  bool Click_Selects() const { return FClick_Selects; }
  void Set_Click_Selects(bool Value) { FClick_Selects = Value; }
  TBorderStyle BorderStyle() const { return FBorder_Style; }
  void Set_BorderStyle(TBorderStyle Value);
  // With a single border: sunken when true, a flat line when false.
  bool Ctl3D() const { return FCtl3D; }
  void Set_Ctl3D(bool Value);
  bool ReadOnly() const;
  void Set_ReadOnly(bool Value);
  // The field's ground; the text takes the colour of Font.
  void Set_Color(TColor Value);
  // Call after changing Font: the field follows it.
  void Font_Changed() { Apply_Look(); }

  void SelectAll();
  int SelStart() const;
  int SelLength() const;

  // Raised after every change of the text, by the user or by the program.
  TNotifyEvent OnChange;
  // Raised when the focus comes into the field from another control, and when it leaves for
  // another control (not when the window itself goes to the back or comes to the front).
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // The Qt field itself, for tests that drive it.
  QLineEdit* Line_Edit() const { return FLine_Edit; }

protected:
  // The character hook: every character the keyboard types passes here before the field gets
  // it; setting Key to 0 swallows it. The base raises KeyPress.
  virtual void WMChar(char32_t& Key);
  // A right-button release over the field: true when handled, so that the field's own context
  // menu does not open. The base handles nothing.
  virtual bool WMRButtonUp(int X, int Y);
  virtual void Change();
  virtual void DoEnter();
  virtual void DoExit();

  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  class TLine_Edit;

  // What of a key the field gets after the hooks ran: nothing, the key with the characters let
  // through, or those characters alone.
  enum class TKey_Route { Drop, Whole, Characters };
  TKey_Route Key_Hooks(QKeyEvent* Event, QString& Passed_Text);
  void Right_Button_Released(QMouseEvent* Event);
  void Apply_Look();
  void Apply_Frame();

  QLineEdit* FLine_Edit;
  bool FAuto_Select = true;
  bool FClick_Selects = false;
  TBorderStyle FBorder_Style = bsSingle;
  bool FCtl3D = true;
};
