// The pen that draws lines and outlines.
#pragma once

#include "platform/gui/Colors.h"

enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TPenMode { pmCopy };

class TPen {
public:
  TColor Color() const { return FColor; }
  void Set_Color(TColor Value) { FColor = Value; }
  // Widths below 1 draw as 1.
  int Width() const { return FWidth; }
  void Set_Width(int Value) { FWidth = Value; }
  TPenStyle Style() const { return FStyle; }
  void Set_Style(TPenStyle Value) { FStyle = Value; }
  TPenMode Mode() const { return FMode; }
  void Set_Mode(TPenMode Value) { FMode = Value; }
  void Assign(const TPen& Source) { *this = Source; }

private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};
