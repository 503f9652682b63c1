#include "controls/Kw_Browse_V1.h"

#include "controls/New_Dir_Entry.h"
#include "platform/system/Paths.h"

TKw_Browse_V1::TKw_Browse_V1(QWidget* AOwner) : TKw_Button_V1(AOwner) {
  // The browse look; the fields are set directly so that construction paints nothing.
  FWidth_Button = 80;
  FHeight_Button = 25;
  FStatus = Btn_Off;
  FColor_Button_Off = 9463136;
  FCaption = "Browse";
  FCaption_Pos = T_Inside;
  FCaption_Yofs = -2;
  FCaption_Height = -16;
  FCaption_Color = 0xFFFFFF;
  Invalidate();
}

TKw_Browse_V1::~TKw_Browse_V1() = default;

void TKw_Browse_V1::Set_Path_And_File(const std::string& Value) {
  FSelected_Directory = Extract_File_Path(Value);
  FSelected_File = Extract_File_Name(Value);
}

void TKw_Browse_V1::Set_Color_Legende(TColor Value) {
  Store_Changed(FColor_Legende, Value);
}

void TKw_Browse_V1::Paint() {
  TKw_Button_V1::Paint();
  if (FFiche_Browse)
    Layout_Fiche_Browse();
}
