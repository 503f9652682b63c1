// The brush that fills areas; a solid brush also grounds text and the gaps of a styled pen.
#pragma once

#include "platform/gui/Colors.h"

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
public:
  TColor Color() const { return FColor; }
  void Set_Color(TColor Value) { FColor = Value; }
  TBrushStyle Style() const { return FStyle; }
  void Set_Style(TBrushStyle Value) { FStyle = Value; }
  void Assign(const TBrush& Source) { *this = Source; }

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};
