// The value button's layout for each caption place and knob choice, and its painting: plate,
// frame or border, the edit's shadow and ground, caption, knob icons, disabled greys.
#include "Test_Kw_Value_Button_Fixture.h"

#include "platform/gui/Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Kw_Value_Button_V2;

class Value_Button_Paint_Test : public Value_Button_Test {
protected:
  // Width of Text in the caption font at the caption height, measured on a canvas of our own.
  int Caption_Width(const std::string& Text) const {
    QImage Image(1, 1, QImage::Format_ARGB32_Premultiplied);
    TCanvas Measure(&Image);
    Measure.Font->Assign(Button->Caption_Font());
    Measure.Font->Set_Height(Button->Caption_Height());
    return Measure.TextWidth(Text);
  }
  int Count(const TControl* Control, const TRect& Area, TColor Color) const {
    int Found = 0;
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int X = Area.Left; X < Area.Right; ++X)
        Found += Pixel(Control, X, Y) == Color;
    return Found;
  }
  TColor Edit_Ground() const { return Rgb_To_Color(Button->Num()->grab().toImage().pixel(2, 2)); }
};

// Expected layout for M = 2, He = 16, We = 50 (icon column 18) and a caption of height -11,
// given the caption's width L.
struct TLayout_Case {
  const char* Name;
  bool With_Caption;
  TCaption_Pos Pos;
  int32_t F;
  std::function<int(int)> Width;
  int Height;
  std::function<int(int)> Edit_Left;
  int Edit_Top;
  std::function<int(int)> X_Caption;
  int Y_Caption;
  std::function<int(int)> X2_Pf;
};

TEST_F(Value_Button_Paint_Test, The_Layout_Follows_The_Caption_Place_And_The_Knobs_Offered) {
  auto Plus = [](int Base) { return [Base](int L) { return Base + L; }; };
  auto Fixed = [](int Value) { return [Value](int) { return Value; }; };
  auto Centred = [](int Width) { return [Width](int L) { return (Width - L) / 2; }; };
  const std::vector<TLayout_Case> Cases = {
      {"left, none", true, T_Left, 0, Plus(64), 24, Plus(10), 4, Fixed(2), 6, Plus(64)},
      {"left, coarse", true, T_Left, 1, Plus(76), 24, Plus(10), 4, Fixed(2), 6, Plus(78)},
      {"left, both", true, T_Left, 2, Plus(94), 24, Plus(10), 4, Fixed(2), 6, Plus(96)},
      {"right, none", true, T_right, 0, Plus(64), 24, Fixed(4), 4, Fixed(62), 6, Fixed(58)},
      {"right, both", true, T_right, 2, Plus(94), 24, Fixed(4), 4, Fixed(92), 6, Fixed(90)},
      {"top, none", true, T_Top, 0, Fixed(58), 39, Fixed(4), 19, Centred(58), 2, Fixed(58)},
      {"top, coarse", true, T_Top, 1, Fixed(72), 39, Fixed(4), 19, Centred(72), 2, Fixed(72)},
      {"bottom, both", true, T_Bottom, 2, Fixed(90), 39, Fixed(4), 4, Centred(90), 26, Fixed(90)},
      {"no caption, none", false, T_Left, 0, Fixed(58), 24, Fixed(4), 4, nullptr, 0, Fixed(58)},
      {"no caption, both", false, T_Top, 2, Fixed(90), 24, Fixed(4), 4, nullptr, 0, Fixed(90)},
  };
  Button->Set_Caption_Height(-11);
  for (const TLayout_Case& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Button->Set_Caption(Case.With_Caption ? "Block" : "");
    Button->Set_Caption_Pos(Case.Pos);
    Button->Set_Fine_And_Corse(Case.F);
    Button->Repaint();
    const int L = Caption_Width("Block");
    EXPECT_EQ(Button->Width(), Case.Width(L));
    EXPECT_EQ(Button->Height(), Case.Height);
    const int Edit_Left = Case.Edit_Left(L);
    EXPECT_EQ(Button->Num()->BoundsRect(),
              Rect(Edit_Left, Case.Edit_Top, Edit_Left + 50, Case.Edit_Top + 16));
    if (Case.With_Caption) {
      EXPECT_EQ(Button->Lg_Caption, L);
      EXPECT_EQ(Button->X_Caption, Case.X_Caption(L));
      EXPECT_EQ(Button->Y_Caption, Case.Y_Caption);
    }
    // The plate reaches 2M around the edit, and over the icon columns.
    EXPECT_EQ(Button->X1_Pf, Edit_Left - 4);
    EXPECT_EQ(Button->Y1_Pf, Case.Edit_Top - 4);
    EXPECT_EQ(Button->Y2_Pf, Case.Edit_Top + 20);
    EXPECT_EQ(Button->X2_Pf, Case.X2_Pf(L));
    EXPECT_EQ(Button->Icon_Width, 18);
    EXPECT_EQ(Button->Ix_Pot, Edit_Left + 53);
    EXPECT_EQ(Button->Iy_Pot, Case.Edit_Top + 6);
  }
  // Any other choice of knobs keeps the width the control had.
  Button->Set_Fine_And_Corse(3);
  Button->Repaint();
  EXPECT_EQ(Button->Width(), 90);
}

TEST_F(Value_Button_Paint_Test, The_Window_Button_Is_A_58_By_24_Plate_With_A_White_Edit) {
  EXPECT_EQ(Button->BoundsRect(), Rect(40, 60, 98, 84));
  EXPECT_EQ(Button->Num()->BoundsRect(), Rect(4, 4, 54, 20));
  EXPECT_EQ(Rect(Button->X1_Pf, Button->Y1_Pf, Button->X2_Pf, Button->Y2_Pf), Rect(0, 0, 58, 24));
  // The edit's font fits its height: 16 pixels give 8 points.
  EXPECT_EQ(Button->Num()->Font->Size(), 8);
  // White frame at the edges, plate inside, the edit's black shadow left and above it.
  EXPECT_EQ(Pixel(Button, 0, 0), clWhite);
  EXPECT_EQ(Pixel(Button, 57, 23), clWhite);
  EXPECT_EQ(Pixel(Button, 2, 12), Button->Color_Panel_Off());
  EXPECT_EQ(Pixel(Button, 3, 12), clBlack);
  EXPECT_EQ(Pixel(Button, 30, 3), clBlack);
  EXPECT_EQ(Pixel(Button, 3, 20), clBlack);
  EXPECT_EQ(Pixel(Button, 53, 3), clBlack);
  EXPECT_EQ(Pixel(Button, 54, 3), Button->Color_Panel_Off());
  // No icons without knobs.
  EXPECT_EQ(Count(Button, Rect(54, 1, 57, 23), Pot_Rect_Color), 0);
  EXPECT_EQ(Button->Num()->Text(), "10");
  EXPECT_EQ(Edit_Ground(), clWhite);
  Save_For_Review(Button, "value_button_window");
  Save_Scene_For_Review(Button, "value_button_window_scene");
}

TEST_F(Value_Button_Paint_Test, Knob_Icons_Show_An_Axis_Ticks_And_A_Red_Block) {
  Button->Set_Fine_And_Corse(2);
  Button->Repaint();
  ASSERT_EQ(Button->Width(), 90);
  // Coarse: axis at column 63 from row 22 up to row 3, ticks on rows 22 and 2, block 57..68 x
  // 10..13.
  EXPECT_EQ(Pixel(Button, 63, 3), clBlack);
  EXPECT_EQ(Pixel(Button, 63, 21), clBlack);
  EXPECT_EQ(Pixel(Button, 61, 2), clBlack);
  EXPECT_EQ(Pixel(Button, 65, 2), clBlack);
  EXPECT_EQ(Pixel(Button, 66, 2), Button->Color_Panel_Off());
  EXPECT_EQ(Pixel(Button, 61, 22), clBlack);
  EXPECT_EQ(Count(Button, Rect(57, 10, 69, 14), Pot_Rect_Color), 12 * 4);
  EXPECT_EQ(Pixel(Button, 69, 12), Button->Color_Panel_Off());
  // Fine: a shorter axis at column 81, rows 18 up to 6, ticks on rows 18 and 5, block 77..84 x
  // 11..12.
  EXPECT_EQ(Pixel(Button, 81, 6), clBlack);
  EXPECT_EQ(Pixel(Button, 81, 17), clBlack);
  EXPECT_EQ(Pixel(Button, 79, 5), clBlack);
  EXPECT_EQ(Pixel(Button, 81, 4), Button->Color_Panel_Off());
  EXPECT_EQ(Count(Button, Rect(77, 11, 85, 13), Pot_Rect_Color), 8 * 2);
  EXPECT_EQ(Pixel(Button, 81, 13), clBlack);
  Save_For_Review(Button, "value_button_knob_icons");
  Save_Scene_For_Review(Button, "value_button_knob_icons_scene");

  Button->Set_Fine_And_Corse(1);
  Button->Repaint();
  EXPECT_EQ(Button->Width(), 72);
  EXPECT_EQ(Count(Button, Rect(57, 10, 69, 14), Pot_Rect_Color), 12 * 4);
}

TEST_F(Value_Button_Paint_Test, The_Caption_Shows_On_The_Ground_In_Its_Colour) {
  Button->Set_Fine_And_Corse(2);
  Button->Set_Caption("Gate");
  Button->Set_Caption_Height(-14);
  Button->Set_Caption_Color(clWhite);
  Button->Set_Color_Ground(clNavy);
  Button->Repaint();
  const TRect Caption_Area = Rect(Button->X_Caption, Button->Y_Caption,
                                  Button->X_Caption + Button->Lg_Caption, Button->Y_Caption + 14);
  EXPECT_GT(Count(Button, Caption_Area, clWhite), 10);
  // Ground around the plate, plate around the edit.
  EXPECT_EQ(Pixel(Button, Button->X1_Pf - 2, 12), clNavy);
  EXPECT_EQ(Pixel(Button, Button->X1_Pf + 1, 12), Button->Color_Panel_Off());
  Save_For_Review(Button, "value_button_caption_left");
  Save_Scene_For_Review(Button, "value_button_caption_left_scene");

  Button->Set_Caption_Pos(T_Top);
  Button->Repaint();
  EXPECT_GT(Count(Button,
                  Rect(Button->X_Caption, Button->Y_Caption, Button->X_Caption + Button->Lg_Caption,
                       Button->Y_Caption + 14),
                  clWhite),
            10);
  EXPECT_EQ(Count(Button, Rect(1, 1, Button->Width() - 1, 2), Button->Color_Panel_Off()), 0);
  Save_For_Review(Button, "value_button_caption_top");
  Save_Scene_For_Review(Button, "value_button_caption_top_scene");
}

TEST_F(Value_Button_Paint_Test, Disabled_Parts_Turn_Grey) {
  const std::vector<std::pair<TColor, TColor>> Greys = {{clBlack, 0},
                                                        {clRed, 0x3F3F3F},
                                                        {clWhite, 0xBFBFBF},
                                                        {0x102030, 0x181818},
                                                        {clBlue, 0x3F3F3F}};
  for (const auto& [Colour, Grey] : Greys)
    EXPECT_EQ(TKw_Value_Button_V1::Disabled_Color(Colour), Grey) << Colour;

  Button->Set_Fine_And_Corse(2);
  Button->Set_Caption("Gate");
  Button->Set_Caption_Height(-14);
  Button->Set_Caption_Color(clWhite);
  Button->Set_Disabled(true);
  Application->ProcessMessages();
  const TRect Caption_Area = Rect(Button->X_Caption, Button->Y_Caption,
                                  Button->X_Caption + Button->Lg_Caption, Button->Y_Caption + 14);
  EXPECT_EQ(Count(Button, Caption_Area, clWhite), 0);
  EXPECT_GT(Count(Button, Caption_Area, 0xBFBFBF), 10);
  EXPECT_EQ(Edit_Ground(), 0xBFBFBF);
  const int Block_Left = Button->Ix_Pot;
  const int Block_Top = Button->Iy_Pot;
  EXPECT_EQ(Pixel(Button, Block_Left + 1, Block_Top + 1), 0x3F3F3F);
  // The edit's shadow and the axes stay black.
  EXPECT_EQ(Pixel(Button, Button->Num()->Left() - 1, Button->Num()->Top() + 5), clBlack);
  EXPECT_EQ(Pixel(Button, Block_Left + Button->Icon_Pot_SizeX / 2, Block_Top - 3), clBlack);
  Save_For_Review(Button, "value_button_disabled");
  Save_Scene_For_Review(Button, "value_button_disabled_scene");

  Button->Set_Disabled(false);
  Application->ProcessMessages();
  EXPECT_EQ(Edit_Ground(), clWhite);
  EXPECT_EQ(Pixel(Button, Block_Left + 1, Block_Top + 1), Pot_Rect_Color);
}

TEST_F(Value_Button_Paint_Test, Without_A_Frame_The_Plate_Has_A_Two_Colour_Border) {
  Button->Set_Cadre_Visible(false);
  Button->Repaint();
  EXPECT_EQ(Pixel(Button, 0, 12), Button->Color_BorderTL());
  EXPECT_EQ(Pixel(Button, 30, 0), Button->Color_BorderTL());
  EXPECT_EQ(Pixel(Button, 57, 12), Button->Color_BorderBR());
  EXPECT_EQ(Pixel(Button, 30, 23), Button->Color_BorderBR());
  EXPECT_EQ(Pixel(Button, 0, 23), Button->Color_BorderTL());
  Save_For_Review(Button, "value_button_border");
  Save_Scene_For_Review(Button, "value_button_border_scene");
}

TEST_F(Value_Button_Paint_Test, A_Forced_Move_Hides_The_Edit_Until_The_Next_Press) {
  Button->Set_Force_Panel_Move(true);
  EXPECT_FALSE(Button->Num()->Visible());
  EXPECT_EQ(Count(Button, Rect(0, 0, 58, 24), clBlack), 0);
  QTest::mousePress(Button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(Button->Force_Panel_Move());
  EXPECT_TRUE(Button->Num()->Visible());
  QTest::mouseRelease(Button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Button->Panel_Action(), 0);
  Button->Repaint();
  EXPECT_EQ(Pixel(Button, 3, 12), clBlack);
}

} // namespace
