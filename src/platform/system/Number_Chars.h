// Numbers as text through std::to_chars: a '.' whatever the locale, nothing allocated. Each
// routine writes at At, which has room for the most it can write (the bounds below), and
// returns the end of what it wrote.
#pragma once

#include <cstddef>
#include <cstdint>

// The most Put_Shortest, Put_Compact and Put_Integer write ("-2.2250738585072014e-308").
inline constexpr size_t Shortest_Chars_Max = 24;

// The most Put_Fixed writes: a sign, the 309 digits of the largest double, the point and the
// decimals.
constexpr size_t Fixed_Chars_Max(int Decimals) {
  return 2 + 309 + size_t(Decimals > 0 ? Decimals : 0);
}

// The most Put_General writes: a sign, the digits, the point and "e-308" (or "0.000" before the
// digits).
constexpr size_t General_Chars_Max(int Precision) {
  return 8 + size_t(Precision > 1 ? Precision : 1);
}

// The fewest digits that read back as V (std::to_chars' own choice of fixed or exponent form).
char* Put_Shortest(char* At, double V);

// As printf's "%.*f": Decimals decimals (none below 0), rounded to nearest, ties to even.
char* Put_Fixed(char* At, double V, int Decimals);

// As printf's "%.*g": Precision significant digits (1 below 1), trailing zeros dropped.
char* Put_General(char* At, double V, int Precision);

// A whole number below 1e15 in full (5000, not 5e+03); any other value as printf's "%.*g" with
// the fewest digits that read back as V. Infinities and NaN as printf writes them.
char* Put_Compact(char* At, double V);

char* Put_Integer(char* At, int64_t V);
