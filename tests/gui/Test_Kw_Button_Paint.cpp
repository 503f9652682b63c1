// Painted button: its layout, body, border, cut corner, bitmap and caption, as painted.
#include "Test_Kw_Button_Support.h"

#include "platform/gui/Bitmap.h"

#include <ostream>

using namespace Kw_Button_V1;

namespace {

// Compares what the button paints, pixel by pixel, and where its layout puts body and caption,
// with values worked out beforehand. A test sets properties, calls Repaint or Resize, and then
// reads the surface or the layout values. Ixb, Iyb, X_Caption, Y_Caption and Lg_Caption are read
// by bare name rather than through Btn, so a reading belongs to the latest layout and has to come
// after it. Parameterised cases hold the expected numbers; caption layouts are functions of the
// caption's measured width.
constexpr TColor Default_TL = 14734032;
constexpr TColor Default_BR = 8217936;
constexpr TColor Default_Ground = clSilver;
constexpr TColor Default_On = 16744576;
constexpr TColor Default_Off = 10493984;
constexpr TColor Grey_Caption = 12303291;

TEST_F(Kw_Button_Test, A_New_Button_Is_A_Raised_Off_Body_Of_60_By_20) {
  Btn->Repaint();
  EXPECT_EQ(Btn->Left(), 1);
  EXPECT_EQ(Btn->Top(), 1);
  EXPECT_EQ(Btn->Width(), 60);
  EXPECT_EQ(Btn->Height(), 20);
  EXPECT_EQ(Btn->Status(), Btn_Off);
  EXPECT_EQ(Btn->Caption_Pos(), T_Top);
  EXPECT_EQ(Btn->Caption_Font(), Btn->Canvas->Font);
  EXPECT_EQ(Pixel_At(Btn, 30, 10), Default_Off);
  EXPECT_EQ(Pixel_At(Btn, 0, 10), Default_TL);
  EXPECT_EQ(Pixel_At(Btn, 30, 0), Default_TL);
  EXPECT_EQ(Pixel_At(Btn, 59, 10), Default_BR);
  EXPECT_EQ(Pixel_At(Btn, 30, 19), Default_BR);
}

struct TBorder_Case {
  TBtn_State Status;
  bool With_Caption;
  TColor Body;
  TColor Top_Left;
  TColor Bottom_Right;
};

void PrintTo(const TBorder_Case& Case, std::ostream* Out) {
  *Out << (Case.Status == Btn_On ? "On" : "Off") << (Case.With_Caption ? " with caption" : "");
}

class Kw_Button_Border_Test : public Kw_Button_Test,
                              public ::testing::WithParamInterface<TBorder_Case> {};

TEST_P(Kw_Button_Border_Test, Looks_Raised_When_Off_And_Pressed_When_On_Around_The_Whole_Control) {
  const TBorder_Case& Case = GetParam();
  Btn->Set_Status(Case.Status);
  if (Case.With_Caption) {
    Btn->Set_Caption_Pos(T_right);
    Btn->Set_Caption("Gate");
  }
  Btn->Repaint();
  // Taken after the paint, because a caption widens the control and the border follows the full
  // width. The corner pixels fix which colour owns them: on a 60 by 20 control (58, 0) and (0, 19)
  // have the first colour, while (59, 0) and (1, 19) have the second.
  const int W = Btn->Width();
  const int H = Btn->Height();
  if (Case.With_Caption) {
    EXPECT_GT(W, 60);
  }
  EXPECT_EQ(Pixel_At(Btn, 30, 10), Case.Body);
  // The first colour runs up the left side and along the top, both ends included.
  for (TPoint P : {Point(0, H - 1), Point(0, H / 2), Point(0, 0), Point(W / 2, 0), Point(W - 2, 0)})
    EXPECT_EQ(Pixel_At(Btn, P.X, P.Y), Case.Top_Left) << P.X << "," << P.Y;
  // The second runs down the right side and back along the bottom.
  // (A caption at the right stands on its own ground over the right side's middle rows.)
  for (TPoint P : {Point(W - 1, 0), Point(W - 1, 2), Point(W - 1, H - 1), Point(W / 2, H - 1),
                   Point(1, H - 1)})
    EXPECT_EQ(Pixel_At(Btn, P.X, P.Y), Case.Bottom_Right) << P.X << "," << P.Y;
}

INSTANTIATE_TEST_SUITE_P(
    Kw_Button, Kw_Button_Border_Test,
    ::testing::Values(TBorder_Case{Btn_Off, false, Default_Off, Default_TL, Default_BR},
                      TBorder_Case{Btn_On, false, Default_On, Default_BR, Default_TL},
                      TBorder_Case{Btn_Off, true, Default_Off, Default_TL, Default_BR},
                      TBorder_Case{Btn_On, true, Default_On, Default_BR, Default_TL}));

TEST_F(Kw_Button_Test, A_Rounded_Button_Cuts_Its_Top_Left_Corner_In_The_Ground_Colour) {
  Btn->Set_Color_Ground(clBlack);
  Btn->Set_Rounded(true);
  Btn->Repaint();
  // N = 5: column i loses rows 0 to 5 - i to the ground, and the border's diagonal runs from
  // (0, 5) to (5, 0) just below the cut.
  for (TPoint P : {Point(0, 0), Point(0, 4), Point(1, 3), Point(2, 2), Point(3, 1), Point(4, 0)})
    EXPECT_EQ(Pixel_At(Btn, P.X, P.Y), clBlack) << P.X << "," << P.Y;
  // Around the cut, x + y decides: up to 4 is ground, exactly 5 is border, and from 6 on, inside
  // the border, is body. So (2, 2) is ground, (2, 3) border and (3, 3) body.
  for (TPoint P : {Point(0, 5), Point(1, 4), Point(2, 3), Point(3, 2), Point(4, 1), Point(5, 0)})
    EXPECT_EQ(Pixel_At(Btn, P.X, P.Y), Default_TL) << P.X << "," << P.Y;
  for (TPoint P : {Point(1, 5), Point(3, 3), Point(6, 1)})
    EXPECT_EQ(Pixel_At(Btn, P.X, P.Y), Default_Off) << P.X << "," << P.Y;
  // The other corners stay square.
  EXPECT_EQ(Pixel_At(Btn, 58, 1), Default_Off);
  EXPECT_EQ(Pixel_At(Btn, 1, 18), Default_Off);

  // The same rule with 2 in place of 5: (1, 0) sums to 1 and is ground, (1, 1) is border, (2, 1)
  // is body. Being On, the button has its border colours swapped, so the diagonal and the left
  // side below it are Default_BR.
  Btn->Set_NbPixRounded(2);
  Btn->Set_Status(Btn_On);
  Btn->Repaint();
  EXPECT_EQ(Pixel_At(Btn, 1, 0), clBlack);
  EXPECT_EQ(Pixel_At(Btn, 1, 1), Default_BR);
  EXPECT_EQ(Pixel_At(Btn, 2, 1), Default_On);
  EXPECT_EQ(Pixel_At(Btn, 0, 3), Default_BR);
}

// With no caption set, neither a text width nor the 4-pixel gap is added, and the body sits at 0,
// 0 for all five places.
TEST_F(Kw_Button_Test, Without_A_Caption_The_Control_Is_The_Body_Whatever_The_Caption_Place) {
  Btn->Set_Width_Button(33);
  Btn->Set_Height_Button(17);
  for (TCaption_Pos Pos : {T_Left, T_right, T_Top, T_Bottom, T_Inside}) {
    Btn->Set_Caption_Pos(Pos);
    Btn->Repaint();
    EXPECT_EQ(Btn->Width(), 33) << Pos;
    EXPECT_EQ(Btn->Height(), 17) << Pos;
    EXPECT_EQ(Ixb, 0) << Pos;
    EXPECT_EQ(Iyb, 0) << Pos;
  }
}

TEST_F(Kw_Button_Test, Its_Size_Comes_Back_At_Every_Paint) {
  Btn->SetBounds(5, 6, 200, 90);
  // The width given by SetBounds lasts until the next paint, which restores the size from the
  // button's own settings and keeps the position.
  EXPECT_EQ(Btn->Width(), 200);
  Btn->Repaint();
  EXPECT_EQ(Btn->Left(), 5);
  EXPECT_EQ(Btn->Top(), 6);
  EXPECT_EQ(Btn->Width(), 60);
  EXPECT_EQ(Btn->Height(), 20);
  EXPECT_EQ(Pixel_At(Btn, 59, 19), Default_BR);
}

// The layout of a caption, with Lg the caption's width in pixels.
struct TLayout {
  int Width, Height, Ixb, Iyb, X_Caption, Y_Caption;
  friend bool operator==(const TLayout&, const TLayout&) = default;
};

void PrintTo(const TLayout& L, std::ostream* Out) {
  *Out << L.Width << " x " << L.Height << ", body at " << L.Ixb << "," << L.Iyb << ", caption at "
       << L.X_Caption << "," << L.Y_Caption;
}

struct TLayout_Case {
  const char* Name;
  TCaption_Pos Pos;
  int Width_Button, Height_Button, Caption_Height, Xofs, Yofs;
  // A function of Lg, since the text's pixel width depends on the font in use and is known only at
  // run time. Being a plain function pointer, it takes lambdas without captures.
  TLayout (*Expected)(int Lg);
};

void PrintTo(const TLayout_Case& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Kw_Button_Layout_Test : public Kw_Button_Test,
                              public ::testing::WithParamInterface<TLayout_Case> {};

// The expected values follow a few sums. Beside or inside the body, the caption's row is
// (Height_Button + Caption_Height) / 2 + Yofs: for Left, (20 - 11) / 2 - 1 = 3. At the top, the
// body starts at 4 - Caption_Height, so -11 gives 15 and 5 gives -1, and the control's height is
// the body's plus that start. At the right, the caption starts at Width_Button + 4 + Xofs, as in
// 60 + 4 + 3 = 67.
TEST_P(Kw_Button_Layout_Test, Places_Body_And_Caption) {
  const TLayout_Case& Case = GetParam();
  Btn->Set_Caption("Wag 7");
  Btn->Set_Caption_Pos(Case.Pos);
  Btn->Set_Width_Button(Case.Width_Button);
  Btn->Set_Height_Button(Case.Height_Button);
  Btn->Set_Caption_Height(Case.Caption_Height);
  Btn->Set_Caption_Xofs(Case.Xofs);
  Btn->Set_Caption_Yofs(Case.Yofs);
  Btn->Resize(Btn);
  const int Lg = Btn->Canvas->TextWidth("Wag 7");
  ASSERT_GT(Lg, 0);
  EXPECT_EQ(Lg_Caption, Lg);
  EXPECT_EQ((TLayout{Btn->Width(), Btn->Height(), Ixb, Iyb, X_Caption, Y_Caption}),
            Case.Expected(Lg));
}

// M = 4 between body and caption; divisions truncate toward zero.
INSTANTIATE_TEST_SUITE_P(
    Kw_Button, Kw_Button_Layout_Test,
    ::testing::Values(
        TLayout_Case{"Left", T_Left, 60, 20, -11, 3, -1,
                     [](int Lg) { return TLayout{64 + Lg, 20, Lg + 4, 0, 3, 3}; }},
        TLayout_Case{"Right", T_right, 60, 20, -11, 3, -1,
                     [](int Lg) { return TLayout{64 + Lg, 20, 0, 0, 67, 3}; }},
        TLayout_Case{"Top", T_Top, 60, 20, -11, 3, -1,
                     [](int Lg) { return TLayout{60, 35, 0, 15, (60 - Lg) / 2 + 3, -1}; }},
        TLayout_Case{"Bottom", T_Bottom, 60, 20, -11, 3, -1,
                     [](int Lg) { return TLayout{60, 35, 0, 0, (60 - Lg) / 2 + 3, 23}; }},
        TLayout_Case{"Inside", T_Inside, 60, 20, -11, 3, -1,
                     [](int Lg) { return TLayout{60, 20, 0, 0, (60 - Lg) / 2 + 3, 3}; }},
        // The check box of the window: 15 high, height -14, 2 pixels up.
        TLayout_Case{"Check_Box", T_right, 15, 15, -14, 0, -2,
                     [](int Lg) { return TLayout{19 + Lg, 15, 0, 0, 19, -2}; }},
        // The command button of the window.
        TLayout_Case{"Command", T_Inside, 80, 25, -16, 0, -2,
                     [](int Lg) { return TLayout{80, 25, 0, 0, (80 - Lg) / 2, 2}; }},
        // A positive (cell) height enters with its sign: the body starts above the control.
        TLayout_Case{"Top_Cell_Height", T_Top, 60, 20, 5, 0, 0,
                     [](int Lg) { return TLayout{60, 19, 0, -1, (60 - Lg) / 2, 0}; }},
        TLayout_Case{"Left_Cell_Height", T_Left, 60, 21, 6, 0, 0,
                     [](int Lg) { return TLayout{64 + Lg, 21, Lg + 4, 0, 0, 13}; }},
        // A caption wider than the body starts left of it ((1 - Lg) div 2 truncates toward zero).
        TLayout_Case{"Inside_Too_Wide", T_Inside, 1, 20, -11, 0, 0,
                     [](int Lg) { return TLayout{1, 20, 0, 0, (1 - Lg) / 2, 4}; }}),
    [](const ::testing::TestParamInfo<TLayout_Case>& Info) { return Info.param.Name; });

class Kw_Button_Caption_Test : public Kw_Button_Test,
                               public ::testing::WithParamInterface<TCaption_Pos> {
protected:
  void SetUp() override {
    Kw_Button_Test::SetUp();
    Btn->Set_Caption_Color(clRed);
    Btn->Set_Caption("Wag 7");
    Btn->Set_Caption_Pos(GetParam());
    Btn->Repaint();
    // Read after Repaint, so that the values belong to the layout with this caption and place.
    // Right and bottom are exclusive, hence the strict comparisons in the test of the letters.
    Cell = Rect(X_Caption, Y_Caption, X_Caption + Lg_Caption,
                Y_Caption + Btn->Canvas->TextHeight("Wag 7"));
    Body = Rect(Ixb, Iyb, Ixb + 60, Iyb + 20);
  }
  TRect Cell;
  TRect Body;
};

TEST_P(Kw_Button_Caption_Test, Draws_The_Caption_In_Its_Cell_On_The_Right_Ground) {
  TPixel_Box Letters = Box_Of(Btn, clRed);
  // Guards the bounds below: with no red pixel the box keeps INT_MAX and INT_MIN, and all four
  // comparisons would pass.
  ASSERT_GT(Letters.Count, 10);
  EXPECT_GE(Letters.Left, Cell.Left);
  EXPECT_LT(Letters.Right, Cell.Right);
  EXPECT_GE(Letters.Top, Cell.Top);
  EXPECT_LT(Letters.Bottom, Cell.Bottom);
  // The body shows at its place, its middle clear of the caption unless the caption is inside.
  EXPECT_EQ(Pixel_At(Btn, Body.Left + 2, Body.Top + 2), Default_Off);
  EXPECT_EQ(Pixel_At(Btn, Body.Right - 3, Body.Bottom - 3), Default_Off);
  // The letters stand on the body colour inside, on the ground colour outside.
  TRect Inner =
      Rect(std::max(Cell.Left, 1), std::max(Cell.Top, 1), std::min(Cell.Right, Btn->Width() - 1),
           std::min(Cell.Bottom, Btn->Height() - 1));
  TColor Letter_Ground = GetParam() == T_Inside ? Default_Off : Default_Ground;
  // Zero others means each pixel is full letter colour or full ground; smoothed letter edges would
  // already fail. Inner leaves out the control's one-pixel border, which the cell can touch.
  EXPECT_EQ(Others_In(Btn, Inner, clRed, Letter_Ground), 0);
}

TEST_P(Kw_Button_Caption_Test, Greys_The_Caption_Of_A_Disabled_Button_And_Nothing_Else) {
  const TPixel_Box Enabled = Box_Of(Btn, clRed);
  Btn->Set_Disabled(true);
  Btn->Repaint();
  EXPECT_EQ(Box_Of(Btn, clRed).Count, 0);
  const TPixel_Box Grey = Box_Of(Btn, Grey_Caption);
  // The same count, left and top as the red letters had mean the text was recoloured without
  // moving.
  EXPECT_EQ(Grey.Count, Enabled.Count);
  EXPECT_EQ(Grey.Left, Enabled.Left);
  EXPECT_EQ(Grey.Top, Enabled.Top);
  EXPECT_EQ(Pixel_At(Btn, Body.Left + 2, Body.Top + 2), Default_Off);
  // The font's own colour is given back after the caption.
  EXPECT_EQ(Btn->Canvas->Font->Color(), clRed);
}

INSTANTIATE_TEST_SUITE_P(Kw_Button, Kw_Button_Caption_Test,
                         ::testing::Values(T_Left, T_right, T_Top, T_Bottom, T_Inside));

TEST_F(Kw_Button_Test, A_Caption_Font_Handed_In_Is_Used_Without_A_Copy) {
  // Lives on this test's stack while the button holds its address, so it must outlast that use;
  // the nullptr near the end takes it back before Bold is destroyed.
  TFont Bold;
  Bold.Set_Style(TFontStyles{fsBold});
  Btn->Set_Caption("Wide bold caption");
  Btn->Set_Caption_Pos(T_right);
  Btn->Repaint();
  const int Plain_Width = Btn->Width();
  Btn->Set_Caption_Font(&Bold);
  EXPECT_EQ(Btn->Caption_Font(), &Bold);
  EXPECT_GT(Btn->Width(), Plain_Width);
  // Caption height and colour still come from the button.
  EXPECT_EQ(Btn->Canvas->Font->Height(), -11);
  // Changed through the caller's object alone. The next paint returns to the plain width, which a
  // copied font would not do.
  Bold.Set_Style(TFontStyles{});
  Btn->Repaint();
  EXPECT_EQ(Btn->Width(), Plain_Width);
  Btn->Set_Caption_Font(nullptr);
  EXPECT_EQ(Btn->Caption_Font(), Btn->Canvas->Font);
}

// Where a bitmap should land, and whether it did: every non-white pixel of the resource at its
// place (within the control), and nothing of the other state's bitmap.
void Expect_Bitmap_At(const TKw_Button_V1* Btn, const char* Name, int Left, int Top) {
  TBitmap Picture;
  Picture.LoadFromResourceName(Name);
  // Counts the compared pixels, so a picture that is wholly white or outside the control fails
  // instead of passing with nothing checked.
  int Checked = 0;
  for (int Y = 0; Y < Picture.Height(); ++Y)
    for (int X = 0; X < Picture.Width(); ++X) {
      TColor Drawn = Picture.Canvas->Pixels(X, Y);
      int Cx = Left + X;
      int Cy = Top + Y;
      // White is the transparent colour, and a negative start is clipped: with Left at -2, picture
      // columns 0 and 1 fall outside and are skipped.
      if (Drawn == clWhite || Cx < 0 || Cy < 0 || Cx >= Btn->Width() || Cy >= Btn->Height())
        continue;
      ++Checked;
      ASSERT_EQ(Pixel_At(Btn, Cx, Cy), Drawn) << Name << " pixel " << X << "," << Y;
    }
  EXPECT_GT(Checked, 10) << Name;
}

struct TBitmap_Case {
  const char* Name;
  TBtn_State Status;
  TImage_Position Position;
  int Width_Button, Height_Button, Image_Size, Xofs, Yofs;
  const char* Shown;
  int Left, Top;
};

void PrintTo(const TBitmap_Case& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Kw_Button_Bitmap_Test : public Kw_Button_Test,
                              public ::testing::WithParamInterface<TBitmap_Case> {};

// A centred bitmap starts at (body side - Image_Size) / 2 plus its offset:
// Tick_Centred_With_Offsets gives (60 - 20) / 2 - 3 = 17 and (30 - 20) / 2 + 4 = 9.
// Cross_At_The_Left is still centred in height, (30 - 20) / 2 - 1 = 4, but starts at column 5 with
// an offset of 1.
TEST_P(Kw_Button_Bitmap_Test, Draws_The_Bitmap_Of_The_State_With_White_Transparent) {
  const TBitmap_Case& Case = GetParam();
  // Lower case here, Vu_12x12 in the cases: looking the bitmap up has to ignore case.
  Btn->Set_Image_Name_On("vu_12x12");
  Btn->Set_Image_Name_Off("Cancel_12x12");
  Btn->Set_Image_Visible(true);
  Btn->Set_Status(Case.Status);
  Btn->Set_Image_Position(Case.Position);
  Btn->Set_Width_Button(Case.Width_Button);
  Btn->Set_Height_Button(Case.Height_Button);
  Btn->Set_Image_Size(Case.Image_Size);
  Btn->Set_Image_Xofs(Case.Xofs);
  Btn->Set_Image_Yofs(Case.Yofs);
  Btn->Repaint();
  Expect_Bitmap_At(Btn, Case.Shown, Case.Left, Case.Top);
  // White pixels of the bitmap let the body through.
  TColor Body = Case.Status == Btn_On ? Default_On : Default_Off;
  EXPECT_EQ(Pixel_At(Btn, Case.Left + 3, Case.Top + 3), Body);
}

INSTANTIATE_TEST_SUITE_P(
    Kw_Button, Kw_Button_Bitmap_Test,
    ::testing::Values(
        // 20 centred in 15 starts 2 pixels above and left of the body (-5 div 2 = -2).
        TBitmap_Case{"Tick_Centred_In_A_Check_Box", Btn_On, On_Center, 15, 15, 20, 0, 2, "Vu_12x12",
                     -2, 0},
        TBitmap_Case{"Cross_Centred_In_A_Check_Box", Btn_Off, On_Center, 15, 15, 20, 0, 2,
                     "Cancel_12x12", -2, 0},
        TBitmap_Case{"Cross_At_The_Left", Btn_Off, On_Left, 60, 30, 20, 1, -1, "Cancel_12x12", 5,
                     4},
        TBitmap_Case{"Tick_Centred_With_Offsets", Btn_On, On_Center, 60, 30, 20, -3, 4, "Vu_12x12",
                     17, 9}),
    [](const ::testing::TestParamInfo<TBitmap_Case>& Info) { return Info.param.Name; });

TEST_F(Kw_Button_Test, Centres_The_Bitmap_In_A_Body_Below_Its_Caption) {
  Btn->Set_Caption("Top");
  Btn->Set_Image_Name_Off("Cancel_12x12");
  Btn->Set_Image_Size(20);
  Btn->Set_Image_Position(On_Center);
  Btn->Set_Height_Button(30);
  Btn->Set_Image_Visible(true);
  Btn->Repaint();
  // The caption takes 11 + 4 = 15 rows above the body, so the bitmap's top is 15 + (30 - 20) / 2 =
  // 20; its left is (60 - 20) / 2 = 20.
  ASSERT_EQ(Iyb, 15);
  Expect_Bitmap_At(Btn, "Cancel_12x12", 20, 20);
}

TEST_F(Kw_Button_Test, Draws_No_Bitmap_When_Hidden_Or_Unknown_But_Still_The_Caption) {
  Btn->Set_Caption_Pos(T_Inside);
  Btn->Set_Caption_Color(clRed);
  Btn->Set_Caption("x");
  Btn->Set_Image_Name_Off("Cancel_12x12");
  Btn->Set_Image_Size(20);
  Btn->Set_Image_Position(On_Center);
  Btn->Repaint();
  const TRect Inside = Rect(1, 1, 59, 19);
  EXPECT_EQ(Others_In(Btn, Inside, Default_Off, clRed), 0);
  Btn->Set_Image_Visible(true);
  Btn->Repaint();
  // Shows that a drawn bitmap does add other colours, without which the zero counts before and
  // after would prove nothing.
  EXPECT_GT(Others_In(Btn, Inside, Default_Off, clRed), 0);
  for (const char* Name : {"No_Such_Bitmap", ""}) {
    Btn->Set_Image_Name_Off(Name);
    Btn->Repaint();
    EXPECT_EQ(Others_In(Btn, Inside, Default_Off, clRed), 0) << Name;
    // A name with no bitmap must not stop the paint before the caption.
    EXPECT_GT(Box_Of(Btn, clRed).Count, 0) << Name;
  }
}

} // namespace
