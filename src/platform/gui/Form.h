// A top-level window. Forms are created hidden; closing the application's main form ends Run.
#pragma once

#include "platform/gui/Modal_Result.h"
#include "platform/gui/Win_Control.h"

#include <functional>
#include <string>

enum TCloseAction { caNone, caHide, caFree };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// The buttons of the title bar, as flags; none leaves the title alone.
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = int;
enum TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
public:
  explicit TForm(QWidget* AOwner = nullptr);

  const std::string& Caption() const { return FCaption; }
  void Set_Caption(const std::string& Value);
  // Shows the form and brings it in front of the other windows.
  void Show();
  // Asks OnClose what to do, then hides (or frees) the form.
  void Close() { close(); }

  // Shows the form modally and returns its modal result once one is set, or mrCancel when the
  // form was closed without one; the other windows take no input meanwhile.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModal_Result; }
  // A result other than mrNone ends ShowModal.
  void Set_ModalResult(TModalResult Value);
  TBorderIcons BorderIcons() const { return FBorder_Icons; }
  void Set_BorderIcons(TBorderIcons Value);
  TPosition Position() const { return FPosition; }
  // poScreenCenter moves the form to the middle of its screen at once.
  void Set_Position(TPosition Value);

  TNotifyEvent OnResize;
  TCloseEvent OnClose;

protected:
  bool Is_Top_Level() const override { return true; }
  void resizeEvent(QResizeEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  std::string FCaption;
  TModalResult FModal_Result = mrNone;
  TBorderIcons FBorder_Icons = biSystemMenu | biMinimize | biMaximize;
  TPosition FPosition = poDesigned;
};
