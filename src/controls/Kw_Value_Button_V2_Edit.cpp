#include "controls/Kw_Value_Button_V2.h"

#include "platform/gui/Keys.h"
#include "platform/system/Text_Format.h"

TKw_Edit::TKw_Edit(QWidget* AOwner) : TEdit(AOwner) {
  Set_AutoSelect(true);
}

TKw_Edit::~TKw_Edit() = default;

void TKw_Edit::Set_Disabled(bool Value) {
  FDisabled = Value;
  // Keys that edit without typing a character (Delete, cutting) are blocked as well.
  Set_ReadOnly(Value);
}

void TKw_Edit::WMChar(char32_t& Key) {
  const bool Allowed = (Key >= U'0' && Key <= U'9') || Key == U'+' || Key == U'-' ||
                       Key == static_cast<unsigned char>(Locale_Decimal_Separator()) ||
                       Key == U'E' || Key == U'e' || Key == Char_Back || Key == Char_Return;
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
