// The few JSON texts rqmtool writes.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Tool.h"

std::string Json_String(const std::string& S) {
  std::string Out = "\"";
  for (unsigned char C : S) {
    if (C == '"' || C == '\\') {
      Out += '\\';
      Out += char(C);
    } else if (C < 0x20) {
      char Buf[8];
      std::snprintf(Buf, sizeof(Buf), "\\u%04x", C);
      Out += Buf;
    } else {
      Out += char(C);
    }
  }
  return Out + "\"";
}

std::string Json_Number(double V) {
  if (!std::isfinite(V))
    return "null";
  char Buf[64];
  // Whole numbers as such: 5000, not the equally short 5e+03.
  if (V == std::trunc(V) && std::abs(V) < 1e15) {
    std::snprintf(Buf, sizeof(Buf), "%.0f", V);
    return Buf;
  }
  for (int Precision = 1; Precision <= 17; ++Precision) {
    std::snprintf(Buf, sizeof(Buf), "%.*g", Precision, V);
    if (std::strtod(Buf, nullptr) == V)
      break;
  }
  return Buf;
}

std::string Json_Number(const std::optional<double>& V) {
  return V ? Json_Number(*V) : "null";
}
