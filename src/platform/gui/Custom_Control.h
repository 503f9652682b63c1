// The base of windowed controls that paint themselves: override Paint and draw on Canvas.
// Before each Paint the surface is erased to the control's Color.
#pragma once

#include "platform/gui/Win_Control.h"

class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(QWidget* AOwner) : TWinControl(AOwner), Canvas(Use_Surface(true)) {}

  TCanvas* const Canvas;
};
