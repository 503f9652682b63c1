#include "Text_Format.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "Number_Chars.h"

std::string Float_To_Str_Fixed(double Value, int Precision, int Digits, char Decimal_Separator) {
  if (Precision < 1)
    Precision = 1;
  if (Precision > 18)
    Precision = 18;
  if (Digits < 0)
    Digits = 0;
  if (!std::isfinite(Value))
    return std::isnan(Value) ? "NAN" : (Value > 0 ? "INF" : "-INF");
  // The decimal exponent after rounding to Precision significant digits.
  char Buf[64];
  const char* End =
      std::to_chars(Buf, Buf + sizeof(Buf), Value, std::chars_format::scientific, Precision - 1)
          .ptr;
  const char* E = Buf;
  while (E != End && *E != 'e')
    ++E;
  int Exponent = 0;
  if (E != End)
    std::from_chars(E + (E[1] == '+' ? 2 : 1), End, Exponent);
  std::string Text;
  if (Value != 0 && Exponent + 1 > Precision) {
    // The exponent with at least as many digits as decimals are asked for, up to 4.
    char Exp[16];
    char* Digits_At = Exp + 2;
    char* Exp_End = std::to_chars(Digits_At, Exp + sizeof(Exp), std::abs(Exponent)).ptr;
    const int Width = Digits > 4 ? 4 : Digits;
    Text.assign(Buf, size_t(E - Buf));
    Text += 'E';
    Text += Exponent < 0 ? '-' : '+';
    if (Exp_End - Digits_At < Width)
      Text.append(size_t(Width - (Exp_End - Digits_At)), '0');
    Text.append(Digits_At, Exp_End);
  } else {
    int Kept = Precision - (Exponent + 1);
    if (Kept > Digits)
      Kept = Digits;
    if (Kept < 0)
      Kept = 0;
    Text.resize(Fixed_Chars_Max(Kept));
    Text.resize(size_t(Put_Fixed(Text.data(), Value, Kept) - Text.data()));
    if (Kept < Digits) {
      if (Kept == 0)
        Text += '.';
      Text.append(size_t(Digits - Kept), '0');
    }
    if (Text[0] == '-' && Text.find_first_not_of("-0.") == std::string::npos)
      Text.erase(0, 1); // no "-0.00"
  }
  for (char& C : Text)
    if (C == '.')
      C = Decimal_Separator;
  return Text;
}

char Locale_Decimal_Separator() {
  const std::lconv* L = std::localeconv();
  return (L && L->decimal_point && L->decimal_point[0]) ? L->decimal_point[0] : '.';
}
