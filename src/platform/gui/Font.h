// A font described the platform's way: a name, a height in pixels (negative: the character
// height, positive: the whole cell) or a size in points, a colour and a style.
#pragma once

#include "platform/gui/Colors.h"
#include "platform/gui/Types.h"

#include <QFont>
#include <string>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

class TFont {
public:
  const std::string& Name() const { return FName; }
  void Set_Name(const std::string& Value) { FName = Value; }
  int Height() const { return FHeight; }
  void Set_Height(int Value) { FHeight = Value; }
  // Points, derived from Height; negative when Height is positive (a cell height).
  int Size() const;
  void Set_Size(int Value);
  TColor Color() const { return FColor; }
  void Set_Color(TColor Value) { FColor = Value; }
  TFontStyles Style() const { return FStyle; }
  void Set_Style(TFontStyles Value) { FStyle = Value; }
  int PixelsPerInch() const { return FPixels_Per_Inch; }
  void Assign(const TFont& Source) { *this = Source; }

  // The Qt font that draws it: fonts this machine lacks fall back to what fontconfig offers.
  QFont To_QFont() const;

private:
  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  int FPixels_Per_Inch = 96;
};

// Number * Numerator / Denominator rounded half away from zero.
int Mul_Div(int Number, int Numerator, int Denominator);
