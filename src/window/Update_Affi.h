// Brings the command area and the graph up to date with the shared state.
#pragma once

// Labels, value buttons, button states and which command panels show.
void Update_Button_Value();
// Plots Val_I (curve 1, blue) and Val_Q (curve 2, red) against 1..n; in show mode 3 the
// Doppler profile (Show_Doppler_Profile).
void Show_Curves();
// Brings the selections into range and extracts the series they designate, or in show mode 3
// the Doppler profile of the selected block with Window_State.Doppler_Settings.
void Extract_Selected_Series();
// After a change of block, emission, gate, show mode or flow settings: the selections into range,
// the command area, the series or profile extracted again and drawn (Commands.cpp).
void Refresh_Series();
// The flow-settings tab and panel (Flow_Settings_Panel.cpp): shown with a file, the panel in the
// file-info panel's place when Cmd_Ctrl says so, its controls showing Window_State's settings.
void Update_Flow_Settings_Panel();
