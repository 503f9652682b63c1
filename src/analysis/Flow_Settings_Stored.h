// The window's flow settings as the configuration keeps them: one line of "key=value" fields.
#pragma once

#include <string>
#include <string_view>

#include "Flow_Settings.h"

// "wall=poly:2;average=3;f0=5;angle=30;min_power=45;min_coherence=0.5": the wall filter, the
// blocks averaged, f0 in MHz (0 for none), the beam angle and the quality mask's thresholds (0
// for none).
std::string Stored_Flow_Settings(const TFlow_Settings& Settings);
// The settings a stored line gives: a field missing, unknown, damaged or out of its range leaves
// that setting at its default; the settings the line has no field for are defaults too.
TFlow_Settings Restored_Flow_Settings(std::string_view Line);
