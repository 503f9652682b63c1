// The viewer's Doppler profile as a table: NAME.CSV, one line per gate.
#pragma once

#include <string>

#include "Flow_Profile.h"

// Writes Stem + ".CSV": the header line, then one line per gate: gate, power_db, phase_rad,
// doppler_hz, width_hz, separated by commas, an empty field where a value is not given, numbers
// with six significant digits and a '.', lines ended by CR LF. Complete or absent: on a failure
// the file of that name stays as it was and the EInOutError goes on.
void Write_Doppler_Csv(const std::string& Stem, const TFlow_Profile& Profile);

// Asks for a file name and writes Analysis_State.Doppler_Values as ".CSV", whatever Save_Mode
// says (Confirm_Outputs first); reports through the message panel. I/O failures raise
// EInOutError.
void Save_Doppler_Profile_On_File();
