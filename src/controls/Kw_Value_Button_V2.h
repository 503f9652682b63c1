// A numeric entry control on a painted panel: a floating-point value shown in a borderless edit
// field on a coloured plate, kept within Min..Max. The user types a value and presses Enter,
// steps it with the up and down arrows, or drags the slider of a knob that pops up beside the
// field while a mouse button is held: the coarse knob spans Min..Max, the fine knob a zoomed
// window around the value. OnNewValue tells the owner that a value was entered.
#pragma once

#include "controls/Kw_Panel_V1.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Number_Text.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

// The module's own names; the painted button has a caption position with one more value.
namespace Kw_Value_Button_V2 {
enum TCaption_Pos { T_Left = 0, T_right = 1, T_Top = 2, T_Bottom = 3 };
// The knob's slider and the blocks of the knob icons.
constexpr TColor Pot_Rect_Color = clRed;
// Axes and ticks.
constexpr TColor Pot_Axe_Color = clBlack;
} // namespace Kw_Value_Button_V2

// The value button's entry field: it lets through only what can make a number, nothing while
// disabled, and keeps its own context menu shut.
class TKw_Edit : public TEdit {
public:
  explicit TKw_Edit(QWidget* AOwner);
  ~TKw_Edit() override;

  bool Disabled() const { return FDisabled; }
  // A disabled field drops every character and cannot be changed from the keyboard.
  void Set_Disabled(bool Value);
  // Raised on a right-button release over the field.
  const TNotifyEvent& OnRightClick() const { return FOnRightClick; }
  void Set_OnRightClick(TNotifyEvent Value) { FOnRightClick = std::move(Value); }

protected:
  void WMChar(char32_t& Key) override;
  bool WMRButtonUp(int X, int Y) override;

private:
  bool FDisabled = false;
  TNotifyEvent FOnRightClick;
};

// The knob: a narrow panel with a vertical scale and a red slider. It ignores the mouse; the
// value button that opened it moves the slider.
class TKw_Value_Pot_V1 : public TKw_Panel_V1 {
public:
  explicit TKw_Value_Pot_V1(QWidget* AOwner);
  ~TKw_Value_Pot_V1() override;

  // Row of the slider's centre in knob coordinates.
  int32_t Pot_Value() const { return FPot_Value; }
  void Set_Pot_Value(int32_t Value) { Store_Repaint(FPot_Value, Value); }
  // 1 coarse, 2 fine.
  int32_t Mode() const { return FMode; }
  void Set_Mode(int32_t Value) { Store_Repaint(FMode, Value); }
  // Column of the axis, row of the scale's low end, and the scale's length in pixels.
  int32_t Org_X() const { return FOrg_X; }
  int32_t Org_Y() const { return FOrg_Y; }
  int32_t Scale_Length() const { return FScale_Length; }

  // Takes the scale's geometry from the current size; Paint does it too.
  void Compute_Geometry();
  // Redraws only the slider, at row Y, with the axis and ticks it covered.
  void Move(int32_t Y);

  void MouseDown(TMouseButton, TShiftState, int, int) override {}
  void MouseMove(TShiftState, int, int) override {}
  void MouseUp(TMouseButton, TShiftState, int, int) override {}

protected:
  void Paint() override;

  int32_t Marge_Pot = 0;
  int32_t FPot_Value = 1;
  int32_t FOrg_X = 0;
  int32_t FOrg_Y = 0;
  int32_t FScale_Length = 0;
  int32_t FMode = 1;
  // The slider rectangle last drawn.
  int32_t ix_p1 = 0;
  int32_t iy_p1 = 0;
  int32_t Ix_p2 = 0;
  int32_t iy_p2 = 0;

private:
  void Draw_Scale();
  void Draw_Slider(TColor Color);
};

class TKw_Value_Button_V1 : public TKw_Panel_V1 {
public:
  explicit TKw_Value_Button_V1(QWidget* AOwner);
  ~TKw_Value_Button_V1() override;

  // Kept within Min..Max; setting it raises no event.
  double Value() const { return FBtn_Value; }
  void Set_Value(double Value);
  // A bound that passes the value brings the value along.
  double Max() const { return FBtn_Max; }
  void Set_Max(double Value);
  double Min() const { return FBtn_Min; }
  void Set_Min(double Value);
  // Step of the arrow keys.
  double Increment() const { return FIncrement; }
  void Set_Increment(double Value) { Store_Repaint(FIncrement, Value); }
  // The value rounded to an integer, halves to even.
  int32_t IntValue() const { return FBtn_IntValue; }
  // The edit's text, as it was last changed.
  const std::string& TextValue() const { return FTextValue; }

  int32_t Width_Edit_Zone() const { return FWidth_Edit_Zone; }
  void Set_Width_Edit_Zone(int32_t Value) { Store_Repaint(FWidth_Edit_Zone, Value); }
  int32_t Height_Edit_Zone() const { return FHeight_Edit_Zone; }
  void Set_Height_Edit_Zone(int32_t Value) { Store_Repaint(FHeight_Edit_Zone, Value); }
  // Knob height as a multiple of the edit height.
  int32_t Pot_Height_Ratio() const { return FPot_Height_Ratio; }
  void Set_Pot_Height_Ratio(int32_t Value) { Store_Repaint(FPot_Height_Ratio, Value); }
  // Knobs offered: 0 none, 1 coarse, 2 coarse and fine.
  int32_t Fine_And_Corse() const { return FFine_And_Corse; }
  void Set_Fine_And_Corse(int32_t Value) { Store_Repaint(FFine_And_Corse, Value); }
  // The fine scale spans (Max - Min) / Zoom_Factor.
  int32_t Zoom_Factor() const { return FZoom_Factor; }
  void Set_Zoom_Factor(int32_t Value) { Store_Repaint(FZoom_Factor, Value); }
  TFloatFormat FloatFormat() const { return FFormat; }
  void Set_FloatFormat(TFloatFormat Value) { Store_Repaint(FFormat, Value); }
  int32_t Precision() const { return FPrecision; }
  void Set_Precision(int32_t Value) { Store_Repaint(FPrecision, Value); }
  // Decimals shown; the coarse knob rounds to them too.
  int32_t Ndigit() const { return FNdigit; }
  void Set_Ndigit(int32_t Value) { Store_Repaint(FNdigit, Value); }
  // Layout step in pixels.
  int32_t Marge() const { return FMarge; }
  void Set_Marge(int32_t Value) { Store_Repaint(FMarge, Value); }

  // The value button's own caption, not the panel's caption strip.
  const std::string& Caption() const { return FCaption; }
  void Set_Caption(const std::string& Value) { Store_Repaint(FCaption, Value); }
  Kw_Value_Button_V2::TCaption_Pos Caption_Pos() const { return FCaption_Pos; }
  void Set_Caption_Pos(Kw_Value_Button_V2::TCaption_Pos Value) {
    Store_Repaint(FCaption_Pos, Value);
  }
  // The font given is copied into the button's own caption font.
  const TFont& Caption_Font() const { return *FCaption_Font; }
  void Set_Caption_Font(const TFont& Value);
  // Negative: character height in pixels.
  int32_t Caption_Height() const { return FCaption_Height; }
  void Set_Caption_Height(int32_t Value) { Store_Repaint(FCaption_Height, Value); }
  TColor Caption_Color() const { return FCaption_Color; }
  void Set_Caption_Color(TColor Value) { Store_Repaint(FCaption_Color, Value); }
  TColor Edit_Color() const { return FEdit_Color; }
  void Set_Edit_Color(TColor Value) { Store_Repaint(FEdit_Color, Value); }
  // Blocks entry and greys caption, edit ground and icons.
  bool Disabled() const { return FDisabled; }
  void Set_Disabled(bool Value);

  TKw_Edit* Num() const { return FNum; }
  // A knob is open, or its drag still holds the cursor.
  bool Knob_Open() const { return Pot != nullptr || FConfined; }

  const TNotifyEvent& OnNewValue() const { return FOnNewValue; }
  void Set_OnNewValue(TNotifyEvent Value) { FOnNewValue = std::move(Value); }

  // Lays the control out: its size, the edit's place, the plate and the knob icons.
  void Resize();
  // Value brought within Min..Max (Max wins when Min > Max).
  double CheckValue(double Value) const;
  // Shows Value in the edit in the chosen float format, with the user's decimal separator; an
  // empty range (Max below Min) shows no number.
  void Show_Num_Value();
  // The grey of a disabled part: a quarter of the sum of the colour's three bytes.
  static TColor Disabled_Color(TColor Couleur);
  // The edit's text-change and key-down handlers.
  void Get_TextValue(TObject* Sender);
  void Num_Key_Pressed(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // Raises OnNewValue, with IntValue brought up to date first.
  virtual void NewValue();

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
  void Paint() override;
  // A knob never outlives the button's presence on screen.
  void hideEvent(QHideEvent* Event) override;
  bool event(QEvent* Event) override;

  int32_t FMarge = 4;
  int32_t FWidth_Edit_Zone = 60;
  int32_t FHeight_Edit_Zone = 20;
  int32_t FPot_Height_Ratio = 5;
  TKw_Edit* FNum;
  double FBtn_Value = 0.0;
  int32_t FBtn_IntValue = 0;
  double FBtn_Max = 100.0;
  double FBtn_Min = -100.0;
  int32_t FZoom_Factor = 5;
  int32_t FFine_And_Corse = 2;
  std::string FCaption;
  std::unique_ptr<TFont> FCaption_Font;
  int32_t FCaption_Height = -30;
  TColor FCaption_Color = clBlack;
  TColor FEdit_Color = clWhite;
  Kw_Value_Button_V2::TCaption_Pos FCaption_Pos = Kw_Value_Button_V2::T_Top;
  std::string FTextValue;
  TFloatFormat FFormat = ffFixed;
  int32_t FPrecision = 4;
  int32_t FNdigit = 0;
  double FIncrement = 1.0;
  bool FDisabled = false;
  TNotifyEvent FOnNewValue;

  // Vertical centre of the edit in the parent's coordinates, when a knob opened.
  int32_t Y_Edit_Zone_Center = 0;
  // The layout of the last Resize.
  int32_t Lg_Caption = 0;
  int32_t X_Caption = 0;
  int32_t Y_Caption = 0;
  int32_t X1_Pf = 0;
  int32_t Y1_Pf = 0;
  int32_t X2_Pf = 0;
  int32_t Y2_Pf = 0;
  int32_t Ht_Title = 0;
  int32_t Icon_Width = 0;
  int32_t Icon_Pot_SizeX = 0;
  int32_t Icon_Pot_SizeY = 0;
  int32_t Ix_Pot = 0;
  int32_t Iy_Pot = 0;
  // Knob icon under the mouse: 0 none, 1 coarse, 2 fine.
  int32_t Cursor_Pos = 0;
  // The open knob; the parent owns it, so it may go before the button does.
  QPointer<TKw_Value_Pot_V1> Pot;
  int32_t ix = 0;
  int32_t iy = 0;
  // The cursor confinement in force when the knob opened, and the knob's own.
  TRect Org_Clip_Rect;
  TRect Clip_Rect;
  double Zoom_Min = 0.0;
  double Zoom_Max = 0.0;

private:
  void Paint_Icon(int X, int H, int Block_Left, int Block_Top, int Block_Right, int Block_Bottom);
  // The knob: opened on a press over an icon, dragged, closed on the release.
  void Open_Pot(bool Fine);
  void Drag_Pot(int Y);
  // Gives the cursor its freedom back and destroys the knob; on a release also puts the cursor
  // at the knob's centre. Raises OnNewValue when Announce.
  void Close_Pot(bool Released, bool Announce);
  // Whether a confinement was in force when the knob opened: closing restores it, or none.
  bool FClip_Was_Set = false;
  // The cursor is confined to the knob's scale.
  bool FConfined = false;
};
