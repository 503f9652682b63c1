// The read of a profile area: in chunks, reporting its progress, and stoppable.
#pragma once

#include <cstdint>

#include "platform/system/Files.h"

// Reads the Taille bytes of F from Position on straight into Block, calling the load progress
// hook on the calling thread as the chunks come in. False when the hook stops the read. An
// EInOutError or an exception of the hook goes on, once no read into Block is running any more.
bool Read_Profile_Area(TFile& F, int64_t Position, uint8_t* Block, int64_t Taille);
