// Bitmaps: the program's bitmap resources by name, drawing with a transparent colour, stretched
// copies between canvases and writing rows of pixels.
#include "platform/gui/Bitmap.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct TResource_Case {
  const char* Asked;
  int Width;
  int Height;
};

void PrintTo(const TResource_Case& Case, std::ostream* Out) {
  *Out << Case.Asked;
}

class Resource_Test : public ::testing::TestWithParam<TResource_Case> {};

TEST_P(Resource_Test, Loads_By_Name_Without_Regard_To_Case) {
  const TResource_Case& Case = GetParam();
  EXPECT_TRUE(TBitmap::Resource_Exists(Case.Asked));
  TBitmap Bitmap;
  Bitmap.LoadFromResourceName(Case.Asked);
  EXPECT_EQ(Bitmap.Width(), Case.Width);
  EXPECT_EQ(Bitmap.Height(), Case.Height);
  // A drawing on a white (transparent) ground.
  EXPECT_EQ(Bitmap.Canvas->Pixels(0, 0), clWhite);
  int Drawn = 0;
  for (int Y = 0; Y < Bitmap.Height(); ++Y)
    for (int X = 0; X < Bitmap.Width(); ++X)
      Drawn += Bitmap.Canvas->Pixels(X, Y) != clWhite;
  EXPECT_GT(Drawn, 10);
}

INSTANTIATE_TEST_SUITE_P(Bitmap, Resource_Test,
                         ::testing::Values(TResource_Case{"Vu_12x12", 20, 20},
                                           TResource_Case{"VU_12X12", 20, 20},
                                           TResource_Case{"cancel_12x12", 20, 20},
                                           TResource_Case{"New_Repertoire_32X32", 32, 32},
                                           TResource_Case{"new_repertoire_32x32", 32, 32},
                                           TResource_Case{"REPERTOIRE", 16, 16},
                                           TResource_Case{"Repertoire", 16, 16}));

TEST(Bitmap_Test, An_Unknown_Name_Raises_EResNotFound_And_Keeps_The_Picture) {
  EXPECT_FALSE(TBitmap::Resource_Exists("No_Such_Bitmap"));
  EXPECT_FALSE(TBitmap::Resource_Exists(""));
  TBitmap Bitmap;
  Bitmap.Set_Size(3, 3);
  EXPECT_THROW(Bitmap.LoadFromResourceName("No_Such_Bitmap"), EResNotFound);
  EXPECT_EQ(Bitmap.Width(), 3);
}

class Draw_Test : public ::testing::Test {
protected:
  void SetUp() override {
    // A 3 x 2 picture: red on the top row, white below it, one black pixel in the corner.
    Picture.Set_Size(3, 2);
    for (int X = 0; X < 3; ++X)
      Picture.Canvas->Set_Pixels(X, 0, clRed);
    Picture.Canvas->Set_Pixels(2, 1, clBlack);
    Target.Set_Size(10, 10);
    Target.Canvas->Brush->Set_Color(clBlue);
    Target.Canvas->FillRect(Rect(0, 0, 10, 10));
  }
  TBitmap Picture;
  TBitmap Target;
};

TEST_F(Draw_Test, White_Is_Skipped_When_The_Bitmap_Is_Transparent) {
  Picture.Set_Transparent(true);
  Picture.Set_TransparentColor(clWhite);
  Target.Canvas->Draw(4, 5, Picture);
  EXPECT_EQ(Target.Canvas->Pixels(4, 5), clRed);
  EXPECT_EQ(Target.Canvas->Pixels(6, 5), clRed);
  EXPECT_EQ(Target.Canvas->Pixels(4, 6), clBlue);
  EXPECT_EQ(Target.Canvas->Pixels(5, 6), clBlue);
  EXPECT_EQ(Target.Canvas->Pixels(6, 6), clBlack);
  EXPECT_EQ(Target.Canvas->Pixels(7, 5), clBlue);
}

TEST_F(Draw_Test, Every_Pixel_Is_Copied_When_The_Bitmap_Is_Opaque) {
  Target.Canvas->Draw(4, 5, Picture);
  EXPECT_EQ(Target.Canvas->Pixels(4, 6), clWhite);
  EXPECT_EQ(Target.Canvas->Pixels(6, 6), clBlack);
}

TEST_F(Draw_Test, A_Bitmap_Partly_Outside_Is_Clipped) {
  Picture.Set_Transparent(true);
  Picture.Set_TransparentColor(clWhite);
  Target.Canvas->Draw(-2, -1, Picture);
  EXPECT_EQ(Target.Canvas->Pixels(0, 0), clBlack);
  Target.Canvas->Draw(9, 9, Picture);
  EXPECT_EQ(Target.Canvas->Pixels(9, 9), clRed);
}

TEST(Bitmap_Test, Transparent_Colour_Defaults_To_The_Bottom_Left_Pixel) {
  TBitmap Bitmap;
  Bitmap.Set_Size(4, 4);
  Bitmap.Canvas->Set_Pixels(0, 3, clLime);
  EXPECT_EQ(Bitmap.TransparentColor(), clLime);
  Bitmap.Set_TransparentColor(clWhite);
  EXPECT_EQ(Bitmap.TransparentColor(), clWhite);
}

// CopyRect: a part of one canvas stretched or shrunk into a rectangle of another, each pixel
// taking the source pixel under its centre.
class Copy_Rect_Test : public ::testing::Test {
protected:
  void SetUp() override {
    Target.Set_Size(400, 300);
    Target.Canvas->Brush->Set_Color(clBlue);
    Target.Canvas->FillRect(Rect(0, 0, 400, 300));
  }
  TColor At(int X, int Y) const { return Target.Canvas->Pixels(X, Y); }
  // A picture whose every pixel has its own colour: X in the red channel, Y in the green one.
  static void Number(TBitmap& Picture, int Width, int Height) {
    Picture.Set_Size(Width, Height);
    for (int Y = 0; Y < Height; ++Y)
      for (int X = 0; X < Width; ++X)
        Picture.Canvas->Set_Pixels(X, Y, Of(X, Y));
  }
  static TColor Of(int X, int Y) { return X | (Y << 8) | 0x800000; }
  TBitmap Target;
};

TEST_F(Copy_Rect_Test, Enlarging_Gives_Each_Source_Pixel_An_Even_Block) {
  TBitmap Picture;
  Number(Picture, 3, 2);
  Target.Canvas->CopyRect(Rect(10, 20, 310, 220), *Picture.Canvas, Rect(0, 0, 3, 2));
  for (int Y = 0; Y < 300; ++Y)
    for (int X = 0; X < 400; ++X) {
      const bool Inside = X >= 10 && X < 310 && Y >= 20 && Y < 220;
      ASSERT_EQ(At(X, Y), Inside ? Of((X - 10) / 100, (Y - 20) / 100) : clBlue) << X << ", " << Y;
    }
}

TEST_F(Copy_Rect_Test, Shrinking_Takes_The_Pixel_Under_Each_Centre) {
  TBitmap Picture;
  Number(Picture, 100, 40);
  Target.Canvas->CopyRect(Rect(0, 0, 10, 4), *Picture.Canvas, Rect(0, 0, 100, 40));
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 10; ++X)
      EXPECT_EQ(At(X, Y), Of(10 * X + 5, 10 * Y + 5)) << X << ", " << Y;
  EXPECT_EQ(At(10, 0), clBlue);
  EXPECT_EQ(At(0, 4), clBlue);
}

TEST_F(Copy_Rect_Test, A_Part_Of_The_Source_Fills_The_Whole_Destination) {
  TBitmap Picture;
  Number(Picture, 5, 5);
  Target.Canvas->CopyRect(Rect(0, 0, 4, 6), *Picture.Canvas, Rect(1, 2, 3, 5));
  for (int Y = 0; Y < 6; ++Y)
    for (int X = 0; X < 4; ++X)
      EXPECT_EQ(At(X, Y), Of(1 + X / 2, 2 + Y / 2)) << X << ", " << Y;
}

TEST_F(Copy_Rect_Test, A_Destination_Partly_Outside_Keeps_The_Mapping_Of_The_Whole) {
  TBitmap Picture;
  Number(Picture, 4, 1);
  Target.Canvas->CopyRect(Rect(-20, 290, 20, 310), *Picture.Canvas, Rect(0, 0, 4, 1));
  for (int X = 0; X < 20; ++X)
    EXPECT_EQ(At(X, 295), Of(2 + X / 10, 0)) << X;
  EXPECT_EQ(At(20, 295), clBlue);
  EXPECT_EQ(At(0, 289), clBlue);
}

TEST_F(Copy_Rect_Test, Rectangles_Without_Area_Copy_Nothing) {
  TBitmap Picture;
  Number(Picture, 4, 4);
  TBitmap Empty;
  const QImage Before = Target.Image().copy();
  Target.Canvas->CopyRect(Rect(0, 0, 0, 10), *Picture.Canvas, Rect(0, 0, 4, 4));
  Target.Canvas->CopyRect(Rect(0, 0, 10, 10), *Picture.Canvas, Rect(2, 0, 2, 4));
  Target.Canvas->CopyRect(Rect(0, 0, 10, 10), *Empty.Canvas, Rect(0, 0, 4, 4));
  EXPECT_TRUE(Target.Image() == Before);
}

TEST(Stretch_Source_Test, Names_The_Source_Pixel_Under_The_Centre_Of_Each_Destination_Pixel) {
  const struct {
    int Offset, Source_Length, Dest_Length, Source;
  } Cases[] = {{0, 3, 300, 0},   {99, 3, 300, 0},    {100, 3, 300, 1}, {299, 3, 300, 2},
               {0, 100, 10, 5},  {9, 100, 10, 95},   {0, 7, 7, 0},     {6, 7, 7, 6},
               {0, 2, 3, 0},     {1, 2, 3, 1},       {2, 2, 3, 1},     {-1, 3, 300, -1},
               {300, 3, 300, 3}, {0, 10000, 1, 5000}};
  for (const auto& Case : Cases)
    EXPECT_EQ(Stretch_Source(Case.Offset, Case.Source_Length, Case.Dest_Length), Case.Source)
        << Case.Offset << " of " << Case.Dest_Length << " over " << Case.Source_Length;
}

TEST(Bitmap_Test, Scan_Lines_Write_The_Pixels_Row_By_Row) {
  TBitmap Bitmap;
  Bitmap.Set_Size(3, 2);
  Bitmap.ScanLine(1)[2] = Color_To_Rgb(7358528) | 0xFF000000u;
  Bitmap.ScanLine(0)[0] = Color_To_Rgb(clRed) | 0xFF000000u;
  EXPECT_EQ(Bitmap.Canvas->Pixels(2, 1), 7358528);
  EXPECT_EQ(Bitmap.Canvas->Pixels(0, 0), clRed);
  EXPECT_EQ(Bitmap.Canvas->Pixels(1, 0), clWhite);
}

} // namespace
