// A top-level window. Forms are created hidden; closing the application's main form ends Run.
#pragma once

#include "platform/gui/Win_Control.h"

#include <functional>
#include <string>

enum TCloseAction { caNone, caHide, caFree };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TWinControl {
public:
  explicit TForm(QWidget* AOwner = nullptr);

  const std::string& Caption() const { return FCaption; }
  void Set_Caption(const std::string& Value);
  // Shows the form and brings it in front of the other windows.
  void Show();
  // Asks OnClose what to do, then hides (or frees) the form.
  void Close() { close(); }

  TNotifyEvent OnResize;
  TCloseEvent OnClose;

protected:
  bool Is_Top_Level() const override { return true; }
  void resizeEvent(QResizeEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  std::string FCaption;
};
