// The analysis layer's module state: what the viewer's Doppler mode shows, and its one reset.
#pragma once

#include <string>

#include "Flow_Profile.h"
#include "Flow_Settings.h"

struct TAnalysis_State {
  // The Doppler profile on display in show mode 3 (Get_Doppler_Values): gate g at
  // Estimates[g - 1]; empty when the selected block does not hold its samples.
  TFlow_Profile Doppler_Values;
  // The settings Doppler_Values was computed with, for the head of its saved table.
  TFlow_Settings Doppler_Settings;
  // The table the last save of a Doppler profile wrote; empty before the first.
  std::string Doppler_Saved_File;
};
extern TAnalysis_State Analysis_State;

// Gives the analysis layer's state its value at program start.
void Reset_Analysis_State();
