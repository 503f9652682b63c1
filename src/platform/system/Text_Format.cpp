#include "Text_Format.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string Float_To_Str_Fixed(double Value, int Precision, int Digits, char Decimal_Separator) {
  if (Precision < 1)
    Precision = 1;
  if (Precision > 18)
    Precision = 18;
  if (Digits < 0)
    Digits = 0;
  if (!std::isfinite(Value))
    return std::isnan(Value) ? "NAN" : (Value > 0 ? "INF" : "-INF");
  char Buf[512];
  // The decimal exponent after rounding to Precision significant digits.
  std::snprintf(Buf, sizeof(Buf), "%.*e", Precision - 1, Value);
  const char* E = Buf;
  while (*E != 'e' && *E != '\0')
    ++E;
  const int Exponent = *E ? std::atoi(E + 1) : 0;
  std::string Text;
  if (Value != 0 && Exponent + 1 > Precision) {
    std::string Mantissa(Buf, size_t(E - Buf));
    char Exp[16];
    std::snprintf(Exp, sizeof(Exp), "E%c%0*d", Exponent < 0 ? '-' : '+', Digits > 4 ? 4 : Digits,
                  std::abs(Exponent));
    Text = Mantissa + Exp;
  } else {
    int Kept = Precision - (Exponent + 1);
    if (Kept > Digits)
      Kept = Digits;
    if (Kept < 0)
      Kept = 0;
    std::snprintf(Buf, sizeof(Buf), "%.*f", Kept, Value);
    Text = Buf;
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
