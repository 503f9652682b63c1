// The analysis layer's module state: what the viewer's Doppler mode shows, and its one reset.
#pragma once

#include "Flow_Profile.h"

struct TAnalysis_State {
  // The Doppler profile on display in show mode 3 (Get_Doppler_Values): gate g at
  // Estimates[g - 1]; empty when the selected block does not hold its samples.
  TFlow_Profile Doppler_Values;
};
extern TAnalysis_State Analysis_State;

// Gives the analysis layer's state its value at program start.
void Reset_Analysis_State();
