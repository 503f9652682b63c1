/*
 * Holds the number behind the entry field and the ways it changes from code and keyboard. Typed
 * values, arrow steps and Set_Value pass through CheckValue, and FBtn_IntValue is rounded again
 * after each change of FBtn_Value. Setters change the value silently, whereas keyboard entry
 * refreshes the field first and then calls NewValue to tell the owner.
 */
#include "controls/Kw_Value_Button_V2.h"

#include "controls/Kw_Value_Button_V2_Round.h"
#include "platform/gui/Keys.h"

using Kw_Value_Button_V2::Round;

TKw_Value_Button_V1::TKw_Value_Button_V1(QWidget* AOwner)
    : TKw_Panel_V1(AOwner), FNum(new TKw_Edit(this)),
      FCaption_Font(std::make_unique<TFont>(*Font)) {
  Set_Color_Cadre(clWhite);
  Set_Cadre_Visible(true);
  Set_Cadre_Width(1);
  FNum->Set_Parent(this);
  FNum->Set_ParentColor(false);
  FNum->Set_BorderStyle(bsNone);
  FNum->Set_Ctl3D(false);
  FNum->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    Num_Key_Pressed(Sender, Key, Shift);
  };
  FNum->OnChange = [this](TObject* Sender) { Get_TextValue(Sender); };
  Resize();
}

TKw_Value_Button_V1::~TKw_Value_Button_V1() {
  // Destroyed in the middle of a drag: the cursor is set free all the same.
  Close_Pot(false, false);
  // Both handlers capture this object, and the edit is not deleted here, so they are detached
  // before the members they use are gone.
  FNum->OnChange = nullptr;
  FNum->OnKeyDown = nullptr;
}

// Value and bounds -----------------------------------------------------------------------------

double TKw_Value_Button_V1::CheckValue(double Value) const {
  // The upper bound is applied last and so wins: with Min 10 and Max 5, a value of 7 becomes 10
  // and then 5.
  double Result = Value < FBtn_Min ? FBtn_Min : Value;
  return Result > FBtn_Max ? FBtn_Max : Result;
}

void TKw_Value_Button_V1::Set_Value(double Value) {
  if (Value == FBtn_Value)
    return;
  FBtn_Value = CheckValue(Value);
  FBtn_IntValue = Round(FBtn_Value);
  Repaint();
}

void TKw_Value_Button_V1::Set_Max(double Value) {
  if (!Store_Changed(FBtn_Max, Value))
    return;
  // Lowering the maximum pulls the value down with it; no event is raised.
  if (FBtn_Value > FBtn_Max) {
    FBtn_Value = FBtn_Max;
    FBtn_IntValue = Round(FBtn_Max);
  }
  Repaint();
}

void TKw_Value_Button_V1::Set_Min(double Value) {
  if (!Store_Changed(FBtn_Min, Value))
    return;
  if (FBtn_Value < FBtn_Min) {
    FBtn_Value = FBtn_Min;
    FBtn_IntValue = Round(FBtn_Min);
  }
  Repaint();
}

// Layout and look ------------------------------------------------------------------------------

void TKw_Value_Button_V1::Set_Caption_Font(const TFont& Value) {
  // Copies into the button's own font, so the caller's font need not stay alive, unlike one given
  // to the panel.
  FCaption_Font->Assign(Value);
  Repaint();
}

void TKw_Value_Button_V1::Set_Disabled(bool Value) {
  if (!Store_Changed(FDisabled, Value))
    return;
  // The edit has a flag of its own that drops characters, while FDisabled stops Num_Key_Pressed;
  // both have to change together.
  FNum->Set_Disabled(Value);
  Resize();
  Repaint();
}

TColor TKw_Value_Button_V1::Disabled_Color(TColor Couleur) {
  const int32_t R = Couleur & 0xFF;
  const int32_t G = (Couleur >> 8) & 0xFF;
  const int32_t B = (Couleur >> 16) & 0xFF;
  // A quarter, not a third: a darker grey than the mean.
  const int32_t Grey = (R + G + B) / 4;
  // 65793 is 65536 + 256 + 1, which repeats the grey in all three bytes. White sums to 765, so
  // each byte becomes 191.
  return Grey * 65793;
}

void TKw_Value_Button_V1::Show_Num_Value() {
  // A range with no value in it (Max below Min) has no number to show.
  FNum->Set_Text(FBtn_Max < FBtn_Min ? std::string()
                                     : Float_To_Str_F(FBtn_Value, FFormat, FPrecision, FNdigit));
}

// Entry ----------------------------------------------------------------------------------------

void TKw_Value_Button_V1::Get_TextValue(TObject*) {
  FTextValue = FNum->Text();
}

void TKw_Value_Button_V1::Num_Key_Pressed(TObject*, uint16_t& Key, TShiftState) {
  if (FDisabled) {
    // Whatever was typed is undone and the keys go elsewhere.
    SetFocus();
    Show_Num_Value();
    return;
  }
  if (Key == VK_RETURN) {
    const double Old_Value = FBtn_Value;
    try {
      // With the default bounds, a typed 250 becomes 100, and the field is rewritten to show it. A
      // failed conversion throws before anything is assigned.
      FBtn_Value = CheckValue(Str_To_Float(FNum->Text()));
    } catch (const EConvertError&) {
      // Not a number: the value stays, the focus too, and nobody is told.
      FBtn_Value = Old_Value;
      FBtn_IntValue = Round(FBtn_Value);
      Show_Num_Value();
      return;
    }
    FBtn_IntValue = Round(FBtn_Value);
    Show_Num_Value();
    SetFocus();
    // Enter announces the value even when it is unchanged, unlike the arrow keys.
    NewValue();
    return;
  }
  if (Key == VK_UP || Key == VK_DOWN) {
    const double Old_Value = FBtn_Value;
    FBtn_Value = CheckValue(Key == VK_UP ? FBtn_Value + FIncrement : FBtn_Value - FIncrement);
    FBtn_IntValue = Round(FBtn_Value);
    // At 99.5 with a maximum of 100 and a step of 1, the first press gives 100 and is announced;
    // the next changes nothing and stays silent.
    if (FBtn_Value != Old_Value) {
      Show_Num_Value();
      NewValue();
    }
  }
}

void TKw_Value_Button_V1::NewValue() {
  if (!FOnNewValue)
    return;
  // The key paths have rounded already; repeating it covers a caller that changed only FBtn_Value.
  FBtn_IntValue = Round(FBtn_Value);
  FOnNewValue(this);
}
