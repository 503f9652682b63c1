// The stack of floating panels on screen, and the answer of the panel being waited for.
#pragma once

class TKw_Panel_V1;
class TKw_Button_V1;

// Pushes the panel, shows it in front of everything, repaints it now; Exit_Panel := 0.
void Show_Panel(TKw_Panel_V1* Panel);
// Hides and pops the panel on top; the one below, if any, comes back to the front.
void Hide_Panel(TKw_Panel_V1* Panel);
// Processes events until Exit_Panel is not 0, sleeping while nothing happens. Meanwhile only
// Panel takes the mouse and the keyboard: Enter answers as Accept does while Accept shows,
// Escape answers "cancelled".
void Wait_For_Exit_Panel(TKw_Panel_V1* Panel, TKw_Button_V1* Accept);
// A new window: waits wait again.
void Begin_Panel_Waits();
// The window is closing: every wait ends at once, as cancelled.
void End_Panel_Waits();
// True while some command waits for a panel's answer (the get-file panel, a message).
bool A_Panel_Waits();
