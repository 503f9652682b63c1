// Extraction of one I/Q series from the profile area.
#pragma once

// Brings Selected_Block, Selected_Emi and Selected_Gate into the loaded file's ranges (1 when
// a count is 0). True when a series can be extracted: an area is loaded and no count is 0.
bool Check_Selections();

// Fills Val_I and Val_Q from the selected block, emission or gate; extracts nothing when the
// selections do not designate samples inside the profile area.
void Get_IQ_Values();
