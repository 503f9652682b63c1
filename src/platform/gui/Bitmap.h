// A bitmap in memory, drawn with TCanvas::Draw; loaded from the program's bitmap resources by
// name, without regard to case.
#pragma once

#include "platform/gui/Canvas.h"
#include "platform/gui/Colors.h"
#include "platform/gui/Types.h"

#include <QImage>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

class EResNotFound : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TBitmap : public TObject {
  // Declared first: Canvas draws into FImage and points into FCanvas.
  QImage FImage;
  std::unique_ptr<TCanvas> FCanvas = std::make_unique<TCanvas>(&FImage);

public:
  TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  TCanvas* const Canvas = FCanvas.get();

  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  // Resizing keeps the pixels that still fit; new ones are white.
  void Set_Width(int Value) { Set_Size(Value, Height()); }
  void Set_Height(int Value) { Set_Size(Width(), Value); }
  void Set_Size(int Width, int Height);

  // Raises EResNotFound when no resource has that name.
  void LoadFromResourceName(const std::string& Name);
  static bool Resource_Exists(const std::string& Name);

  bool Transparent() const { return FTransparent; }
  void Set_Transparent(bool Value) { FTransparent = Value; }
  // The colour that Draw skips when Transparent: the one set, else the bottom-left pixel.
  TColor TransparentColor() const;
  void Set_TransparentColor(TColor Value) { FTransparent_Color = Value; }

  void Assign(const TBitmap& Source);
  const QImage& Image() const { return FImage; }
  // The pixels of row Row (0 .. Height - 1), Width of them, as 0xAARRGGBB values to write opaque
  // (alpha 0xFF): the fast way to fill a large bitmap.
  QRgb* ScanLine(int Row) { return reinterpret_cast<QRgb*>(FImage.scanLine(Row)); }

private:
  bool FTransparent = false;
  std::optional<TColor> FTransparent_Color;
};
