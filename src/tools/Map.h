// rqmtool map's outputs: the table and the picture of a flow map.
#pragma once

#include <string>

#include "analysis/Flow_Map.h"

class TOutput_File;

// One row per cell, column after column and gate after gate within a column, under the header
//   block_first,block_last,gate,depth_mm,power_db,coherence,doppler_hz,width_hz,velocity_mm_s,valid
// an empty field where a value is not given, valid 1 or 0, numbers in the shortest text that
// reads back to the same double, with a '.', lines ended by LF. Written into Out, which the
// caller commits.
void Write_Map_Csv(const TFlow_Map& Map, TOutput_File& Out);

// How the picture shows the map.
struct TMap_Look {
  std::string Title;
  bool Velocity = false; // colour by the velocity in mm/s rather than f_D in Hz
  double Range = 0;      // the colours span -Range..Range, in the unit shown
};

// The picture: depth downward, blocks from left to right, each cell coloured on the cool-warm
// map by its f_D (or velocity) over -Range..Range, flow toward the probe red and away blue;
// cells that are not valid grey; axes, a colour bar and the title above. Written into Out,
// which the caller commits.
void Write_Map_Png(const TFlow_Map& Map, const TMap_Look& Look, TOutput_File& Out);
