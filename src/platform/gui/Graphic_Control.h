// The base of controls without a window of their own that paint themselves: override Paint and
// draw on Canvas. What Paint leaves untouched shows the parent. Graphic controls lie below their
// windowed siblings.
#pragma once

#include "platform/gui/Control.h"

class TGraphicControl : public TControl {
public:
  explicit TGraphicControl(QWidget* AOwner) : TControl(AOwner), Canvas(Use_Surface(false)) {}

  TCanvas* const Canvas;
};
