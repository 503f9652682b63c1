#include "window/Info.h"

#include "controls/Kw_Button_V1.h"
#include "controls/Kw_Panel_V1.h"
#include "data/Tarnel_Data.h"
#include "platform/gui/Label.h"
#include "window/Panels.h"
#include "window/Tarnel_Main.h"

namespace {

void Place_Line(TLabel* Label, const std::string& Text, int W, int Top) {
  Label->Set_Caption(Text);
  Label->Canvas->Font->Assign(*Label->Font);
  Label->Set_Width(Label->Canvas->TextWidth(Text) + 10);
  Label->Set_Left((W - Label->Width()) / 2);
  Label->Set_Top(Top);
  Label->Set_Visible(true);
}

void Place_Button(TKw_Button_V1* Button, const std::string& Caption, int Left_Of, int H) {
  Button->Set_Caption(Caption);
  Button->Canvas->Font->Assign(*Button->Caption_Font());
  Button->Set_Width_Button(Button->Canvas->TextWidth(Caption) + 20);
  Button->Set_Left(Left_Of - Button->Width_Button() - 5);
  Button->Set_Top(H - Button->Height_Button() - 5);
  Button->Set_Status(Btn_Off);
  Button->Set_Visible(true);
}

} // namespace

int32_t Show_Info(const std::string& Title, const std::string& Msg1, const std::string& Msg2,
                  const std::string& Txt_Btn_Cancel, const std::string& Txt_Btn_Accept) {
  TMain_Scr* F = Main_Scr;
  const int W = F->Pnl_Info->Width();
  const int H = F->Pnl_Info->Height();

  if (!Title.empty())
    Place_Line(F->Lbl_Info_Title, Title, W, 5);
  else
    F->Lbl_Info_Title->Set_Visible(false);
  // The title's place counts even when it is hidden.
  if (!Msg1.empty())
    Place_Line(F->Lbl_Info_Msg1, Msg1, W,
               F->Lbl_Info_Title->Top() + F->Lbl_Info_Title->Height() + 5);
  else
    F->Lbl_Info_Msg1->Set_Visible(false);
  if (!Msg2.empty())
    Place_Line(F->Lbl_Info_Msg2, Msg2, W, F->Lbl_Info_Msg1->Top() + F->Lbl_Info_Msg2->Height() + 5);
  else
    F->Lbl_Info_Msg2->Set_Visible(false);
  if (!Txt_Btn_Accept.empty())
    Place_Button(F->Btn_Pnl_Info_Accept, Txt_Btn_Accept, W, H);
  else
    F->Btn_Pnl_Info_Accept->Set_Visible(false);
  if (!Txt_Btn_Cancel.empty())
    Place_Button(F->Btn_Pnl_Info_Cancel, Txt_Btn_Cancel, F->Btn_Pnl_Info_Accept->Left(), H);
  else
    F->Btn_Pnl_Info_Cancel->Set_Visible(false);
  F->Pnl_Info->Set_Visible(true);
  F->Pnl_Info->BringToFront();
  F->Pnl_Info->Repaint();

  Exit_Panel = Exit_Panel_None;
  Wait_For_Exit_Panel(F->Pnl_Info, F->Btn_Pnl_Info_Accept);
  const int32_t Result = Exit_Panel;
  F->Pnl_Info->Set_Visible(false);
  if (Current_Open_Panel_Indice > 0) {
    TKw_Panel_V1* Top = Current_Open_Panel[Current_Open_Panel_Indice];
    Top->Set_Visible(true);
    Top->BringToFront();
    Top->Repaint();
    Exit_Panel = Exit_Panel_None;
  }
  return Result;
}
