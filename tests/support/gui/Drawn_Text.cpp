#include "Drawn_Text.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Colors.h"

::testing::AssertionResult Text_Drawn_At(const QImage& Surface, int Font_Height, int X, int Y,
                                         const std::string& Text) {
  TBitmap Reference;
  TCanvas* Canvas = Reference.Canvas;
  Canvas->Font->Set_Name("Arial");
  Canvas->Font->Set_Height(Font_Height);
  Canvas->Font->Set_Color(clBlack);
  Canvas->Brush->Set_Color(clWhite);
  TSize Extent = Canvas->TextExtent(Text);
  Reference.Set_Size(Extent.cx, Extent.cy);
  Canvas->TextOut(0, 0, Text);
  int Ink = 0;
  for (int Row = 0; Row < Extent.cy; ++Row)
    for (int Column = 0; Column < Extent.cx; ++Column) {
      TColor Expected = Canvas->Pixels(Column, Row);
      Ink += Expected == clBlack;
      if (Rgb_To_Color(Surface.pixel(X + Column, Y + Row)) != Expected)
        return ::testing::AssertionFailure()
               << "\"" << Text << "\" differs at (" << X + Column << ", " << Y + Row << ")";
    }
  if (Ink == 0)
    return ::testing::AssertionFailure() << "\"" << Text << "\" has no ink";
  return ::testing::AssertionSuccess();
}

int Drawn_Text_Width(int Font_Height, const std::string& Text) {
  TBitmap Reference;
  Reference.Canvas->Font->Set_Name("Arial");
  Reference.Canvas->Font->Set_Height(Font_Height);
  return Reference.Canvas->TextWidth(Text);
}
