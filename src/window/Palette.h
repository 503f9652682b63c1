// The colours of the window's design, each named once. White (frames, captions, text, entry
// fields) and black (the window's ground) are the platform's clWhite and clBlack.
#pragma once

#include "platform/gui/Colors.h"

// The ground of panels, labels and check buttons.
inline constexpr TColor Blue_Grey = 7358528;
// The body of the command buttons, and the load bar's done part.
inline constexpr TColor Button_Blue = 9463136;
// The command buttons' raised edges: light top and left, dark bottom and right.
inline constexpr TColor Button_Light_Edge = 14734032;
inline constexpr TColor Button_Dark_Edge = 8217936;
// The body of a panel in its On state: the floating panels, and the command area.
inline constexpr TColor Floating_Panel_On = 11165021;
inline constexpr TColor Command_Panel_On = 11378304;

// The XY graph's ground and its curves.
inline constexpr TColor Graphique_Ground_Color = clWhite;
inline constexpr TColor I_Curve_Color = clBlue;
inline constexpr TColor Q_Curve_Color = clRed;
inline constexpr TColor Doppler_Curve_Color = clBlue;
// The Doppler profile's lines at 0 and at the Nyquist limits: a grey the curves never take.
inline constexpr TColor Doppler_Reference_Color = 0x00A0A0A0;
