#include "Code_Page.h"

#include <cstdint>

namespace {

// Code points of bytes 0x80 to 0x9F in Windows-1252; the five unassigned bytes map to
// the C1 control of the same value, as the platform's own conversion does.
constexpr char32_t Cp1252_High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void Append_Utf8(std::string& Out, char32_t C) {
  if (C < 0x80) {
    Out += char(C);
  } else if (C < 0x800) {
    Out += char(0xC0 | (C >> 6));
    Out += char(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Out += char(0xE0 | (C >> 12));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  } else {
    Out += char(0xF0 | (C >> 18));
    Out += char(0x80 | ((C >> 12) & 0x3F));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  }
}

// Decodes one code point; an invalid sequence yields U+FFFD and advances one byte.
char32_t Next_Code_Point(std::string_view Text, size_t& I) {
  auto B = uint8_t(Text[I]);
  int Extra = B < 0x80 ? 0 : (B >> 5) == 6 ? 1 : (B >> 4) == 14 ? 2 : (B >> 3) == 30 ? 3 : -1;
  if (Extra == 0) {
    ++I;
    return B;
  }
  if (Extra < 0 || I + size_t(Extra) >= Text.size()) {
    ++I;
    return 0xFFFD;
  }
  char32_t C = Extra == 1 ? (B & 0x1F) : Extra == 2 ? (B & 0x0F) : (B & 0x07);
  for (int K = 1; K <= Extra; ++K) {
    auto Cont = uint8_t(Text[I + size_t(K)]);
    if ((Cont & 0xC0) != 0x80) {
      ++I;
      return 0xFFFD;
    }
    C = (C << 6) | (Cont & 0x3F);
  }
  I += size_t(Extra) + 1;
  return C;
}

} // namespace

std::string Ansi_To_Utf8(std::string_view Bytes) {
  std::string Out;
  Out.reserve(Bytes.size());
  for (char Ch : Bytes) {
    auto B = uint8_t(Ch);
    Append_Utf8(Out, B >= 0x80 && B < 0xA0 ? Cp1252_High[B - 0x80] : char32_t(B));
  }
  return Out;
}

std::string Utf8_To_Ansi(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size();) {
    char32_t C = Next_Code_Point(Text, I);
    if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) {
      Out += char(C);
      continue;
    }
    char Mapped = '?';
    for (int K = 0; K < 32; ++K)
      if (Cp1252_High[K] == C) {
        Mapped = char(0x80 + K);
        break;
      }
    Out += Mapped;
  }
  return Out;
}

std::string Latin1_To_Utf8(std::string_view Bytes) {
  std::string Out;
  Out.reserve(Bytes.size());
  for (char Ch : Bytes)
    Append_Utf8(Out, uint8_t(Ch));
  return Out;
}

size_t Utf8_Length(std::string_view Text) {
  size_t N = 0;
  for (size_t I = 0; I < Text.size(); ++N)
    Next_Code_Point(Text, I);
  return N;
}
