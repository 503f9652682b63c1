#include "Gate_Depth_Mm.h"

#include <cmath>

#include "Tarnel_Data.h"

std::optional<double> Gate_Depth_Mm(int32_t Gate) {
  if (Gate < 1)
    return {};
  if (Nb_Gate_Depth >= 1 && Resolution_mm > 0 && std::isfinite(Resolution_mm))
    return Gate_Depth[1] + (Gate - 1) * Resolution_mm;
  if (Gate <= Nb_Gate_Depth && Gate <= Nb_IQ_Gates_Max)
    return Gate_Depth[Gate];
  return {};
}
