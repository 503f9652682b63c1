#include "controls/Kw_Value_Button_V2.h"

#include "platform/system/Text_Format.h"

TKw_Edit::TKw_Edit(QWidget* AOwner) : TEdit(AOwner) {
  Set_AutoSelect(true);
  // A number is replaced far more often than edited: typing after a click replaces it.
  Set_Click_Selects(true);
}

TKw_Edit::~TKw_Edit() = default;

void TKw_Edit::Set_Disabled(bool Value) {
  FDisabled = Value;
  // Keys that edit without typing a character (Delete, cutting) are blocked as well.
  Set_ReadOnly(Value);
}

void TKw_Edit::WMChar(char32_t& Key) {
  // Control characters are the field's own editing keys (Ctrl+A selects all, Ctrl+C copies, ...).
  const bool Allowed = (Key >= U'0' && Key <= U'9') || Key == U'+' || Key == U'-' ||
                       Key == static_cast<unsigned char>(Locale_Decimal_Separator()) ||
                       Key == U'E' || Key == U'e' || Key < U' ';
  if (FDisabled || !Allowed) {
    Key = 0;
    return;
  }
  TEdit::WMChar(Key);
}

bool TKw_Edit::WMRButtonUp(int, int) {
  // Never passed on: the field's own context menu stays shut.
  if (FOnRightClick)
    FOnRightClick(this);
  return true;
}
