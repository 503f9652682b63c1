#include "window/Panels.h"

#include "controls/Kw_Button_V1.h"
#include "controls/Kw_Panel_V1.h"
#include "data/Tarnel_Data.h"
#include "platform/gui/Application.h"
#include "platform/gui/Input_Lock.h"
#include "window/Window_State.h"

namespace {
constexpr int32_t Stack_Size = 20;

void Bring_Back(TKw_Panel_V1* Panel) {
  Panel->Set_Visible(true);
  Panel->BringToFront();
  Panel->Repaint();
}
} // namespace

void Show_Panel(TKw_Panel_V1* Panel) {
  // A full stack keeps its entries: the panel is shown but not pushed over the last one.
  if (Current_Open_Panel_Indice < Stack_Size) {
    Current_Open_Panel_Indice += 1;
    Current_Open_Panel[Current_Open_Panel_Indice] = Panel;
  }
  Bring_Back(Panel);
  Exit_Panel = Exit_Panel_None;
}

void Hide_Panel(TKw_Panel_V1* Panel) {
  (void)Panel; // callers pass the panel on top
  if (Current_Open_Panel_Indice < 1)
    return;
  Current_Open_Panel[Current_Open_Panel_Indice]->Set_Visible(false);
  Current_Open_Panel[Current_Open_Panel_Indice] = nullptr;
  Current_Open_Panel_Indice -= 1;
  if (Current_Open_Panel_Indice > 0) {
    Bring_Back(Current_Open_Panel[Current_Open_Panel_Indice]);
    Exit_Panel = Exit_Panel_None;
  }
}

void Wait_For_Exit_Panel(TKw_Panel_V1* Panel, TKw_Button_V1* Accept) {
  ++Window_State.Waiting;
  struct TDone {
    ~TDone() { --Window_State.Waiting; }
  } Done;
  // A click elsewhere would start another command under the one that waits.
  const TInput_Lock Lock(
      Panel, [] { Exit_Panel = Exit_Panel_Cancelled; },
      [Accept] {
        if (Accept->Visible())
          Exit_Panel = Exit_Panel_Accepted;
      });
  Application->Wait_Until([] { return Exit_Panel != Exit_Panel_None || Window_State.Waits_Ended; });
  if (Window_State.Waits_Ended && Exit_Panel == Exit_Panel_None)
    Exit_Panel = Exit_Panel_Cancelled;
}

void Begin_Panel_Waits() {
  Window_State.Waits_Ended = false;
}

void End_Panel_Waits() {
  Window_State.Waits_Ended = true;
  if (Exit_Panel == Exit_Panel_None)
    Exit_Panel = Exit_Panel_Cancelled;
}

bool A_Panel_Waits() {
  return Window_State.Waiting > 0;
}
