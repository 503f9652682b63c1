// The graph in show mode 3: the Doppler profile of the selected block as the flow chain gives it
// with the window's settings.
#pragma once

#include <cstdint>

// Draws Analysis_State.Doppler_Values as curve 1: against depth in mm (the gate number when a
// gate has no depth), in mm/s with an f0, else in Hz, else (no PRF) the phase step in rad; a gate
// without a value breaks the curve. The Y range stays at the Nyquist limit and its lines, with 0,
// are drawn; a line in the graph says why when there is nothing to estimate.
void Show_Doppler_Profile();
// The graph as the other show modes draw it: scaled labels, no lines, no message.
void Show_Graph_Plain();
// Sets Show_Mode; going into or out of show mode 3 drops the zoom, so that each kind of graph
// starts from its own full view.
void Set_Show_Mode(int32_t Mode);
