// Helpers of the painted-button tests: a button on the test form, reading its pixels, and the
// looks the main window gives its command buttons and check-style buttons.
#pragma once

#include "Gui_Fixture.h"

#include "controls/Kw_Button_V1.h"

#include <algorithm>
#include <climits>
#include <string>

// Where the pixels of one colour lie within an area of a surface.
struct TPixel_Box {
  int Count = 0;
  int Left = INT_MAX;
  int Top = INT_MAX;
  int Right = INT_MIN; // last column holding the colour
  int Bottom = INT_MIN;
};

inline TColor Pixel_At(const TControl* Control, int X, int Y) {
  return Rgb_To_Color(Control->Surface().pixel(X, Y));
}

inline TPixel_Box Box_Of(const TControl* Control, TColor Color) {
  TPixel_Box Box;
  const QImage& Image = Control->Surface();
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (Rgb_To_Color(Image.pixel(X, Y)) == Color) {
        ++Box.Count;
        Box.Left = std::min(Box.Left, X);
        Box.Top = std::min(Box.Top, Y);
        Box.Right = std::max(Box.Right, X);
        Box.Bottom = std::max(Box.Bottom, Y);
      }
  return Box;
}

// Counts the pixels of Area that are neither of the two colours.
inline int Others_In(const TControl* Control, TRect Area, TColor A, TColor B) {
  const QImage& Image = Control->Surface();
  int Others = 0;
  for (int Y = std::max(Area.Top, 0); Y < std::min(Area.Bottom, Image.height()); ++Y)
    for (int X = std::max(Area.Left, 0); X < std::min(Area.Right, Image.width()); ++X) {
      TColor Seen = Rgb_To_Color(Image.pixel(X, Y));
      Others += Seen != A && Seen != B;
    }
  return Others;
}

// The blue-grey ground of the window's panels.
constexpr TColor Panel_Ground = 7358528;
constexpr TColor Command_Color = 9463136;

// A push button of the window: caption inside, rounded, one colour for every state.
inline void Give_Command_Look(TKw_Button_V1* Btn, const std::string& Caption, int Width) {
  Btn->Set_Caption_Pos(T_Inside);
  Btn->Set_Caption_Yofs(-2);
  Btn->Set_Caption_Color(clWhite);
  Btn->Set_Caption_Height(-16);
  Btn->Set_Image_Visible(false);
  Btn->Set_Color_Button_On(Command_Color);
  Btn->Set_Color_Button_Off(Command_Color);
  Btn->Set_Color_MOver(Command_Color);
  Btn->Set_Color_BorderTL(14734032);
  Btn->Set_Color_BorderBR(8217936);
  Btn->Set_Color_Ground(Panel_Ground);
  Btn->Set_Rounded(true);
  Btn->Set_NbPixRounded(5);
  Btn->Set_Status(Btn_Off);
  Btn->Set_Allow_MO_Change(false);
  Btn->Set_Width_Button(Width);
  Btn->Set_Height_Button(25);
  Btn->Set_Caption(Caption);
}

// A check box of the window: a 15 x 15 body showing a tick or a cross, the caption at its right.
inline void Give_Check_Look(TKw_Button_V1* Btn, const std::string& Caption) {
  Btn->Set_Width_Button(15);
  Btn->Set_Height_Button(15);
  Btn->Set_Image_Name_On("Vu_12x12");
  Btn->Set_Image_Name_Off("Cancel_12x12");
  Btn->Set_Image_Size(20);
  Btn->Set_Image_Position(On_Center);
  Btn->Set_Image_Yofs(2);
  Btn->Set_Image_Visible(true);
  Btn->Set_Caption_Pos(T_right);
  Btn->Set_Caption_Yofs(-2);
  Btn->Set_Caption_Color(clWhite);
  Btn->Set_Caption_Height(-14);
  for (auto Setter : {&TKw_Button_V1::Set_Color_Button_On, &TKw_Button_V1::Set_Color_Button_Off,
                      &TKw_Button_V1::Set_Color_MOver, &TKw_Button_V1::Set_Color_BorderTL,
                      &TKw_Button_V1::Set_Color_BorderBR, &TKw_Button_V1::Set_Color_Ground})
    (Btn->*Setter)(Panel_Ground);
  Btn->Set_Allow_MC_Change(true);
  Btn->Set_Allow_MO_Change(false);
  Btn->Set_Cursor(crHandPoint);
  Btn->Set_Status(Btn_Off);
  Btn->Set_Caption(Caption);
}

// One button of default settings on the shown form.
class Kw_Button_Test : public Gui_Test {
protected:
  void SetUp() override {
    Gui_Test::SetUp();
    // The mouse waits in the far corner of the form, away from the button.
    QTest::mouseMove(Form, Away);
    Btn = new TKw_Button_V1(Form);
    Btn->Set_Parent(Form);
    Application->ProcessMessages();
    ASSERT_FALSE(Btn->Mouse_Over_Btn());
  }
  // Paints now and returns the colour of a pixel of the surface.
  TColor Painted_At(int X, int Y) {
    Btn->Repaint();
    return Pixel_At(Btn, X, Y);
  }

  static constexpr QPoint Away{295, 195};
  TKw_Button_V1* Btn = nullptr;
};
