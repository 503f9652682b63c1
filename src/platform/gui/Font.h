// A font described the platform's way: a name, a height in pixels (negative: the character
// height, positive: the whole cell) or a size in points, a colour and a style.
#pragma once

#include "platform/gui/Colors.h"
#include "platform/gui/Types.h"

#include <QFont>
#include <memory>
#include <string>

class QPainter;
class QRawFont;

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

// What a font's text is measured and drawn with: a Qt font, or, for the platform's bitmap
// interface face, the strike the platform would pick, read from the face's file (Qt's font
// matching reaches only the first strike of such a face).
class TText_Face {
public:
  explicit TText_Face(const TFont& Font);

  int Width(const QString& Text) const;
  // The cell: ascent and descent.
  int Height() const;
  int Ascent() const;
  // Draws Text with its cell's top-left corner at (X, Top), in the painter's pen colour.
  void Draw(QPainter& Painter, int X, int Top, const QString& Text) const;

private:
  QFont FFont;
  std::shared_ptr<const QRawFont> FStrike;
  bool FBold = false;
  bool FUnderline = false;
  bool FStrike_Out = false;
};

// Number * Numerator / Denominator rounded half away from zero.
int Mul_Div(int Number, int Numerator, int Denominator);
