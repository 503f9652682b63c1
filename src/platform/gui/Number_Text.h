// Numbers to text and back the way the platform does it, with the number conventions of the
// user's locale (decimal separator, thousands separator, currency symbol).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The platform's five float notations.
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Text that is not a number.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The number conventions a conversion follows.
struct TFormat_Settings {
  char Decimal_Separator = '.';
  std::string Thousand_Separator = ",";
  std::string Currency_String = "$";
  // The symbol stands before the amount, and a space parts them.
  bool Currency_Before = true;
  bool Currency_Space = false;
};

// The conventions of the user's locale (LC_NUMERIC, LC_MONETARY), read at each call.
TFormat_Settings Locale_Format_Settings();

// Value as text with Precision significant digits (1 to 18):
// - ffGeneral: the shorter of fixed and exponent form, trailing zeros removed; exponent form when
//   the integer part has more than Precision digits or the value is below 0.00001; Digits is the
//   least number of exponent digits (0 to 4).
// - ffExponent: "-d.ddddE+dddd" with Precision digits in all and at least Digits exponent digits.
// - ffFixed: exactly Digits decimals; exponent form when the integer part has more than
//   Precision digits.
// - ffNumber: as ffFixed, with thousands separators.
// - ffCurrency: as ffNumber, with the currency symbol.
std::string Float_To_Str_F(double Value, TFloatFormat Format, int Precision, int Digits);
std::string Float_To_Str_F(double Value, TFloatFormat Format, int Precision, int Digits,
                           const TFormat_Settings& Settings);

// Text to a value: blanks around it, a sign, digits with one decimal separator, an exponent
// ("E" or "e", a sign, digits). Raises EConvertError ("'xyz' is not a valid floating point
// value") on anything else, and on a value beyond the range of a double.
double Str_To_Float(const std::string& Text);
double Str_To_Float(const std::string& Text, const TFormat_Settings& Settings);

std::string Int_To_Str(int64_t Value);
// Raises EConvertError ("'xyz' is not a valid integer value") on text that is not a 32-bit
// integer.
int32_t Str_To_Int(const std::string& Text);
