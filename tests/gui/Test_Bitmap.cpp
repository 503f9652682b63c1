// Bitmaps: the program's bitmap resources by name, and drawing with a transparent colour.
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

} // namespace
