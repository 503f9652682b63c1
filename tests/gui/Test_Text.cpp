// Text on the canvas and the font's height and size in the platform's terms.
#include "platform/gui/Bitmap.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Font.h"

#include <gtest/gtest.h>
#include <set>

namespace {

class Text_Test : public ::testing::Test {
protected:
  void SetUp() override {
    Bitmap.Set_Size(200, 60);
    Canvas = Bitmap.Canvas;
    Canvas->Font->Set_Height(-16);
    Canvas->Font->Set_Color(clBlue);
    Canvas->Brush->Set_Color(clYellow);
  }
  // The colours found in the rectangle Left..Right-1, Top..Bottom-1.
  std::set<TColor> Colours_In(TRect R) const {
    std::set<TColor> Found;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X)
        Found.insert(Canvas->Pixels(X, Y));
    return Found;
  }

  TBitmap Bitmap;
  TCanvas* Canvas = nullptr;
};

TEST_F(Text_Test, TextOut_Draws_On_An_Opaque_Ground_In_The_Brush_Colour) {
  const std::string Text = "Hg 10**2";
  TSize Extent = Canvas->TextExtent(Text);
  ASSERT_GT(Extent.cx, 0);
  ASSERT_GT(Extent.cy, 0);
  Canvas->TextOut(10, 5, Text);
  // Every pixel of the text's cell is ground or glyph, with no blended colour.
  EXPECT_EQ(Colours_In(Rect(10, 5, 10 + Extent.cx, 5 + Extent.cy)),
            (std::set<TColor>{clYellow, clBlue}));
  // Nothing beside it, left or right.
  EXPECT_EQ(Colours_In(Rect(0, 0, 10, 60)), std::set<TColor>{clWhite});
  EXPECT_EQ(Colours_In(Rect(10 + Extent.cx + 2, 0, 200, 60)), std::set<TColor>{clWhite});
  EXPECT_EQ(Canvas->PenPos(), Point(10 + Extent.cx, 5));
}

TEST_F(Text_Test, TextOut_With_A_Clear_Brush_Leaves_The_Ground) {
  Canvas->Brush->Set_Style(bsClear);
  Canvas->TextOut(10, 5, "Hg");
  TSize Extent = Canvas->TextExtent("Hg");
  EXPECT_EQ(Colours_In(Rect(10, 5, 10 + Extent.cx, 5 + Extent.cy)),
            (std::set<TColor>{clWhite, clBlue}));
}

TEST_F(Text_Test, Text_Grows_With_The_Font_Height) {
  Canvas->Font->Set_Height(-10);
  TSize Small = Canvas->TextExtent("Width");
  Canvas->Font->Set_Height(-20);
  TSize Large = Canvas->TextExtent("Width");
  EXPECT_GT(Large.cx, Small.cx);
  EXPECT_GT(Large.cy, Small.cy);
  EXPECT_EQ(Canvas->TextWidth(""), 0);
}

TEST_F(Text_Test, A_Positive_Height_Is_The_Whole_Cell_And_A_Negative_One_The_Character) {
  Canvas->Font->Set_Height(14);
  int Cell = Canvas->TextHeight("Hg");
  EXPECT_LE(Cell, 14);
  EXPECT_GE(Cell, 11);
  Canvas->Font->Set_Height(-14);
  EXPECT_GT(Canvas->TextHeight("Hg"), 14);
}

TEST_F(Text_Test, Fonts_This_Machine_Lacks_Fall_Back_To_One_It_Has) {
  for (const char* Name : {"Tahoma", "MS Sans Serif", "Arial"}) {
    Bitmap.Set_Size(0, 0);
    Bitmap.Set_Size(100, 30);
    Canvas->Font->Set_Name(Name);
    Canvas->Brush->Set_Style(bsClear);
    Canvas->TextOut(2, 2, "Abc");
    EXPECT_GT(Canvas->TextWidth("Abc"), 0) << Name;
    EXPECT_TRUE(Colours_In(Rect(0, 0, 100, 30)).count(clBlue)) << Name;
  }
}

TEST_F(Text_Test, Bold_Text_Is_Wider_And_Underlined_Text_Marks_A_Row_Under_The_Glyphs) {
  int Plain = Canvas->TextWidth("MMMM");
  Canvas->Font->Set_Style(TFontStyles{fsBold});
  EXPECT_GT(Canvas->TextWidth("MMMM"), Plain);
  Canvas->Font->Set_Style(TFontStyles{fsUnderline});
  Canvas->Brush->Set_Style(bsClear);
  Canvas->TextOut(0, 0, "oooo");
  // An underline crosses the whole text: a row of glyph colour from end to end.
  int Width = Canvas->TextWidth("oooo");
  bool Full_Row = false;
  for (int Y = 0; Y < Canvas->TextHeight("o") && !Full_Row; ++Y) {
    int N = 0;
    for (int X = 0; X < Width; ++X)
      N += Canvas->Pixels(X, Y) == clBlue;
    Full_Row = N >= Width - 2;
  }
  EXPECT_TRUE(Full_Row);
}

TEST(Font_Test, Size_And_Height_Convert_At_96_Pixels_Per_Inch) {
  TFont Font;
  EXPECT_EQ(Font.Height(), -11);
  EXPECT_EQ(Font.Size(), 8);
  Font.Set_Size(12);
  EXPECT_EQ(Font.Height(), -16);
  Font.Set_Size(8);
  EXPECT_EQ(Font.Height(), -11);
  // A cell height gives a negative size.
  Font.Set_Height(12);
  EXPECT_EQ(Font.Size(), -9);
}

TEST(Font_Test, Mul_Div_Rounds_Halves_Away_From_Zero) {
  EXPECT_EQ(Mul_Div(-11, 72, 96), -8);
  EXPECT_EQ(Mul_Div(1, 3, 2), 2);
  EXPECT_EQ(Mul_Div(-1, 3, 2), -2);
  EXPECT_EQ(Mul_Div(5, 1, 0), -1);
}

} // namespace
