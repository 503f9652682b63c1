#include "Number_Chars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// From here on a whole number is written in %g form too ("1e+15").
constexpr double Whole_Max = 1e15;

// The powers of ten a double holds exactly, as far as a scaled value can still be a 64-bit
// integer.
constexpr std::array<uint64_t, 19> Powers_Of_Ten = [] {
  std::array<uint64_t, 19> Powers{};
  uint64_t Power = 1;
  for (uint64_t& P : Powers) {
    P = Power;
    Power *= 10;
  }
  return Powers;
}();

// V with Decimals decimals through its integer count of 10^-Decimals, when V * 10^Decimals is
// exact (as for every float and every short decimal): rounding that exact product to an integer
// is then the rounding printf does. Null when it is not exact or too large.
char* Put_Scaled(char* At, double V, int Decimals) {
  if (Decimals >= int(Powers_Of_Ten.size()))
    return nullptr;
  const uint64_t Scale = Powers_Of_Ten[Decimals];
  const double Product = V * double(Scale);
  if (!(std::abs(Product) < 0x1p63) || std::fma(V, double(Scale), -Product) != 0)
    return nullptr;
  const uint64_t Count = uint64_t(std::abs(std::nearbyint(Product)));
  // Negative values keep their sign when they round to zero, as with printf ("-0.000").
  if (std::signbit(V))
    *At++ = '-';
  At = std::to_chars(At, At + 20, Count / Scale).ptr;
  if (Decimals == 0)
    return At;
  *At = '.';
  uint64_t Fraction = Count % Scale;
  for (int K = Decimals; K > 0; --K, Fraction /= 10)
    At[K] = char('0' + Fraction % 10);
  return At + 1 + Decimals;
}

// The number of significant digits in a mantissa written in exponent form.
int Digits_Before_Exponent(const char* First, const char* Last) {
  int Count = 0;
  for (const char* C = First; C != Last && *C != 'e'; ++C)
    if (*C >= '0' && *C <= '9')
      ++Count;
  return Count;
}

} // namespace

char* Put_Shortest(char* At, double V) {
  return std::to_chars(At, At + Shortest_Chars_Max, V).ptr;
}

char* Put_Fixed(char* At, double V, int Decimals) {
  if (Decimals < 0)
    Decimals = 0;
  if (char* End = Put_Scaled(At, V, Decimals))
    return End;
  return std::to_chars(At, At + Fixed_Chars_Max(Decimals), V, std::chars_format::fixed, Decimals)
      .ptr;
}

char* Put_General(char* At, double V, int Precision) {
  if (Precision < 1)
    Precision = 1;
  return std::to_chars(At, At + General_Chars_Max(Precision), V, std::chars_format::general,
                       Precision)
      .ptr;
}

char* Put_Compact(char* At, double V) {
  if (V == std::trunc(V) && std::abs(V) < Whole_Max)
    return std::to_chars(At, At + Shortest_Chars_Max, V, std::chars_format::fixed, 0).ptr;
  // No %g text with fewer digits than the shortest round trip reads back; rounding to that
  // many digits can still land outside V's interval where it is lopsided (at a power of two),
  // and then one more digit is needed.
  char Scientific[Shortest_Chars_Max];
  const char* End =
      std::to_chars(Scientific, Scientific + sizeof(Scientific), V, std::chars_format::scientific)
          .ptr;
  char* Last = At;
  for (int Precision = std::max(1, Digits_Before_Exponent(Scientific, End)); Precision <= 17;
       ++Precision) {
    Last = std::to_chars(At, At + Shortest_Chars_Max, V, std::chars_format::general, Precision).ptr;
    double Back = 0;
    std::from_chars(At, Last, Back);
    if (Back == V)
      break;
  }
  return Last;
}

char* Put_Integer(char* At, int64_t V) {
  return std::to_chars(At, At + Shortest_Chars_Max, V).ptr;
}
