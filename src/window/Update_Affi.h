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
