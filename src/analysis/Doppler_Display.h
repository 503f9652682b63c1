// The viewer's show mode 3: the Doppler profile of the selected block, and what "Do save" writes
// in every show mode.
#pragma once

// Fills Analysis_State.Doppler_Values with every gate of Selected_Block, as Get_Flow_Profile
// gives it with the default settings (no wall filter); empty when that block does not hold its
// samples, so that nothing from an earlier block or file stays on display or goes into a save.
void Get_Doppler_Values();

// "Do save": in show mode 3 the Doppler profile's table (Save_Doppler_Profile_On_File), in the
// other modes the series on display (Save_IQ_Values_On_File).
void Save_Display_On_File();
