// A multi-line text box; the window uses it read-only to show a fixed text.
#pragma once

#include "platform/gui/Win_Control.h"

#include <string>
#include <vector>

class QPlainTextEdit;

class TMemo : public TWinControl {
public:
  explicit TMemo(QWidget* AOwner);

  std::vector<std::string> Lines() const;
  void Set_Lines(const std::vector<std::string>& Value);
  bool ReadOnly() const;
  void Set_ReadOnly(bool Value);
  // Call after changing Color or Font: the text box follows them.
  void Look_Changed();

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  QPlainTextEdit* FEdit;
};
