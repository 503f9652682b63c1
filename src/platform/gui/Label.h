// A line of text on the parent: a graphic control that sizes itself to its caption while
// AutoSize is on.
#pragma once

#include "platform/gui/Graphic_Control.h"

#include <string>

class TLabel : public TGraphicControl {
public:
  explicit TLabel(QWidget* AOwner);

  const std::string& Caption() const { return FCaption; }
  void Set_Caption(const std::string& Value);
  bool AutoSize() const { return FAuto_Size; }
  void Set_AutoSize(bool Value);
  // Without a ground of its own the parent shows around the letters.
  bool Transparent() const { return FTransparent; }
  void Set_Transparent(bool Value) { Store_Invalidate(FTransparent, Value); }
  // Sizes the label to its caption (AutoSize does it on every change of caption or font).
  void Adjust_Bounds();
  // Call after changing Font: the size and the drawing follow it.
  void Font_Changed();

protected:
  void Paint() override;

private:
  std::string FCaption;
  bool FAuto_Size = true;
  bool FTransparent = false;
};
