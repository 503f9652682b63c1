// Rounding of the value button: to the nearest integer, halves to even.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kw_Value_Button_V2 {

// Nearest integer, halves to even; saturates at the ends of the 64-bit range (NaN gives 0).
inline int64_t Round64(double Value) {
  if (std::isnan(Value))
    return 0;
  const double Rounded = std::nearbyint(Value);
  if (Rounded >= 9223372036854775807.0)
    return std::numeric_limits<int64_t>::max();
  if (Rounded <= -9223372036854775808.0)
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(Rounded);
}

// The same into 32 bits, saturated, for IntValue.
inline int32_t Round(double Value) {
  const int64_t Rounded = Round64(Value);
  if (Rounded > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (Rounded < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(Rounded);
}

} // namespace Kw_Value_Button_V2
