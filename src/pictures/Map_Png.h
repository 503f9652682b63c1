// The flow map as a picture: what rqmtool map --png and the viewer's map save write.
#pragma once

#include <string>

#include "analysis/Flow_Map.h"

class TOutput_File;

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
