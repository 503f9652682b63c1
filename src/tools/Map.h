// rqmtool map's outputs: the table, the picture and the HDF5 file of a flow map.
#pragma once

#include <string>

#include "analysis/Flow_Map.h"
#include "analysis/Flow_Settings.h"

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

// The map as an HDF5 file (in a build with the HDF5 library), for numpy, MATLAB and Dask:
//   /power_db, /coherence, /doppler_hz, /width_hz, /velocity_mm_s  float64 (columns, gates),
//                  NaN where a value is not given;
//   /valid         uint8 (columns, gates), 1 or 0;
//   /block_first, /block_last  int32 (columns): each column's blocks;
//   /depth_mm      float64 (gates), NaN where the file tells none;
// each with its units; and, on the root group, the chain's settings as doppler --json records
// them (wall, average, gate_average, f0_mhz, angle_deg, min_power_db, min_coherence; NaN for a
// value not given), prf_hz (NaN when the file gives none), source_file and tarnel_version.
// Written into the temporary file of Out, an output started for a regular file, which the
// caller commits.
void Write_Map_H5(const TFlow_Map& Map, const TFlow_Settings& Settings,
                  const std::string& Source_File, TOutput_File& Out);
