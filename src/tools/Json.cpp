// The few JSON texts rqmtool writes.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Tool.h"
#include "platform/system/Number_Chars.h"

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

// Returns the end of the text without adding a terminating zero. JSON has no NaN or infinity, so
// both become null.
char* Put_Json_Number(char* At, double V) {
  if (!std::isfinite(V)) {
    std::memcpy(At, "null", 4);
    return At + 4;
  }
  return Put_Compact(At, V);
}

std::string Json_Number(double V) {
  char Text[Shortest_Chars_Max];
  return std::string(Text, Put_Json_Number(Text, V));
}

std::string Json_Number(const std::optional<double>& V) {
  return V ? Json_Number(*V) : "null";
}
