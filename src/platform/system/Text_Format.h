// Numbers to text the way the platform formats them.
#pragma once

#include <string>

// Fixed-point text: rounded to Precision significant digits and to Digits decimals, written
// with exactly Digits decimals; in exponent form ("1.23E+03") when the integer part has more
// digits than Precision.
std::string Float_To_Str_Fixed(double Value, int Precision, int Digits,
                               char Decimal_Separator = '.');

// The decimal separator of the user's locale (LC_NUMERIC).
char Locale_Decimal_Separator();
