// A picture on the parent: a graphic control that draws its bitmap at its top-left corner.
#pragma once

#include "platform/gui/Bitmap.h"
#include "platform/gui/Graphic_Control.h"

class TImage : public TGraphicControl {
  // Declared first: Picture points into it.
  std::unique_ptr<TBitmap> FPicture = std::make_unique<TBitmap>();

public:
  explicit TImage(QWidget* AOwner);

  TBitmap* const Picture = FPicture.get();
  // The bitmap's transparent colour lets the parent show through.
  bool Transparent() const { return FTransparent; }
  void Set_Transparent(bool Value) { Store_Invalidate(FTransparent, Value); }
  // Call after changing Picture.
  void Picture_Changed() { Invalidate(); }

protected:
  void Paint() override;

private:
  bool FTransparent = false;
};
