#include "platform/gui/Number_Text.h"

#include "platform/system/Text_Format.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A value rounded to a number of significant digits: Negative D1.D2D3... x 10^Exponent.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

int Clamp(int Value, int Low, int High) {
  return Value < Low ? Low : (Value > High ? High : Value);
}

TDecimal To_Decimal(double Value, int Precision) {
  char Buffer[64];
  // The C library may write the locale's decimal point: only the digits and the exponent count.
  std::snprintf(Buffer, sizeof(Buffer), "%.*e", Precision - 1, std::fabs(Value));
  TDecimal Result;
  Result.Negative = Value < 0;
  const char* At = Buffer;
  for (; *At && *At != 'e'; ++At)
    if (std::isdigit(static_cast<unsigned char>(*At)))
      Result.Digits += *At;
  if (*At == 'e')
    Result.Exponent = std::atoi(At + 1);
  if (Result.Digits.find_first_not_of('0') == std::string::npos)
    Result.Negative = false; // no "-0"
  return Result;
}

std::string Exponent_Text(int Exponent, int Least_Digits, bool Plus_Sign) {
  std::string Digits = std::to_string(std::abs(Exponent));
  if (static_cast<int>(Digits.size()) < Least_Digits)
    Digits.insert(0, size_t(Least_Digits) - Digits.size(), '0');
  if (Exponent < 0)
    return "E-" + Digits;
  return (Plus_Sign ? "E+" : "E") + Digits;
}

std::string Non_Finite(double Value) {
  return std::isnan(Value) ? "NAN" : (Value > 0 ? "INF" : "-INF");
}

std::string General(double Value, int Precision, int Digits, char Separator) {
  TDecimal D = To_Decimal(Value, Precision);
  std::string Significant = D.Digits;
  while (Significant.size() > 1 && Significant.back() == '0')
    Significant.pop_back();
  if (Significant == "0")
    return "0";
  std::string Text = D.Negative ? "-" : "";
  const int Length = static_cast<int>(Significant.size());
  if (D.Exponent + 1 <= Precision && D.Exponent >= -5) {
    if (D.Exponent < 0) {
      Text += '0';
      Text += Separator;
      Text.append(size_t(-D.Exponent - 1), '0');
      Text += Significant;
    } else if (Length <= D.Exponent + 1) {
      Text += Significant;
      Text.append(size_t(D.Exponent + 1 - Length), '0');
    } else {
      Text += Significant.substr(0, size_t(D.Exponent + 1));
      Text += Separator;
      Text += Significant.substr(size_t(D.Exponent + 1));
    }
    return Text;
  }
  Text += Significant[0];
  if (Length > 1) {
    Text += Separator;
    Text += Significant.substr(1);
  }
  return Text + Exponent_Text(D.Exponent, Clamp(Digits, 0, 4), false);
}

std::string Exponent_Form(double Value, int Precision, int Digits, char Separator) {
  TDecimal D = To_Decimal(Value, Precision);
  std::string Text = D.Negative ? "-" : "";
  Text += D.Digits[0];
  if (D.Digits.size() > 1) {
    Text += Separator;
    Text += D.Digits.substr(1);
  }
  if (D.Digits.find_first_not_of('0') == std::string::npos)
    D.Exponent = 0;
  return Text + Exponent_Text(D.Exponent, Clamp(Digits, 0, 4), true);
}

bool Is_Zero_Text(const std::string& Text) {
  for (char C : Text)
    if (C >= '1' && C <= '9')
      return false;
  return true;
}

std::string Fixed_Text(double Value, int Precision, int Digits, char Separator) {
  std::string Text = Float_To_Str_Fixed(Value, Precision, Digits, '.');
  // The C library may have written the locale's decimal point rather than '.'.
  for (char& C : Text)
    if (!std::isdigit(static_cast<unsigned char>(C)) && C != '-' && C != '+' && C != 'E')
      C = Separator;
  if (!Text.empty() && Text[0] == '-' && Is_Zero_Text(Text))
    Text.erase(0, 1);
  return Text;
}

// Fixed text of the magnitude, with thousands separators in its integer part (none in the
// exponent form).
std::string Grouped(double Magnitude, int Precision, int Digits, const TFormat_Settings& Settings) {
  std::string Text = Fixed_Text(Magnitude, Precision, Digits, Settings.Decimal_Separator);
  if (Text.find('E') != std::string::npos)
    return Text;
  size_t Integer_End = 0;
  while (Integer_End < Text.size() && std::isdigit(static_cast<unsigned char>(Text[Integer_End])))
    ++Integer_End;
  for (size_t Cut = Integer_End; Cut > 3; Cut -= 3)
    Text.insert(Cut - 3, Settings.Thousand_Separator);
  return Text;
}

std::string Currency(double Value, int Precision, int Digits, const TFormat_Settings& Settings) {
  std::string Amount = Grouped(std::fabs(Value), Precision, Digits, Settings);
  const std::string Space = Settings.Currency_Space ? " " : "";
  std::string Text = Settings.Currency_Before ? Settings.Currency_String + Space + Amount
                                              : Amount + Space + Settings.Currency_String;
  return (Value < 0 && !Is_Zero_Text(Amount)) ? "-" + Text : Text;
}

std::string Trimmed(const std::string& Text) {
  size_t First = 0;
  size_t Last = Text.size();
  while (First < Last && std::isspace(static_cast<unsigned char>(Text[First])))
    ++First;
  while (Last > First && std::isspace(static_cast<unsigned char>(Text[Last - 1])))
    --Last;
  return Text.substr(First, Last - First);
}

[[noreturn]] void Not_A_Float(const std::string& Text) {
  throw EConvertError("'" + Text + "' is not a valid floating point value");
}

} // namespace

TFormat_Settings Locale_Format_Settings() {
  TFormat_Settings Settings;
  Settings.Decimal_Separator = Locale_Decimal_Separator();
  const std::lconv* L = std::localeconv();
  if (L && L->thousands_sep && L->thousands_sep[0])
    Settings.Thousand_Separator = L->thousands_sep;
  else
    // A locale without grouping (the C locale) still gets the platform's default separator.
    Settings.Thousand_Separator = Settings.Decimal_Separator == ',' ? "." : ",";
  if (L && L->currency_symbol && L->currency_symbol[0]) {
    Settings.Currency_String = L->currency_symbol;
    if (L->p_cs_precedes != CHAR_MAX)
      Settings.Currency_Before = L->p_cs_precedes != 0;
    if (L->p_sep_by_space != CHAR_MAX)
      Settings.Currency_Space = L->p_sep_by_space != 0;
  }
  return Settings;
}

std::string Float_To_Str_F(double Value, TFloatFormat Format, int Precision, int Digits) {
  return Float_To_Str_F(Value, Format, Precision, Digits, Locale_Format_Settings());
}

std::string Float_To_Str_F(double Value, TFloatFormat Format, int Precision, int Digits,
                           const TFormat_Settings& Settings) {
  if (!std::isfinite(Value))
    return Non_Finite(Value);
  Precision = Clamp(Precision, 1, 18);
  Digits = Clamp(Digits, 0, 18);
  const char Separator = Settings.Decimal_Separator;
  switch (Format) {
  case ffGeneral:
    return General(Value, Precision, Digits, Separator);
  case ffExponent:
    return Exponent_Form(Value, Precision, Digits, Separator);
  case ffFixed:
    return Fixed_Text(Value, Precision, Digits, Separator);
  case ffNumber: {
    std::string Text = Grouped(std::fabs(Value), Precision, Digits, Settings);
    return (Value < 0 && !Is_Zero_Text(Text)) ? "-" + Text : Text;
  }
  case ffCurrency:
    return Currency(Value, Precision, Digits, Settings);
  }
  return Fixed_Text(Value, Precision, Digits, Separator);
}

double Str_To_Float(const std::string& Text) {
  return Str_To_Float(Text, Locale_Format_Settings());
}

double Str_To_Float(const std::string& Text, const TFormat_Settings& Settings) {
  const std::string Body = Trimmed(Text);
  // Rewritten with '.' for a conversion that ignores the locale.
  std::string Plain;
  size_t At = 0;
  if (At < Body.size() && (Body[At] == '+' || Body[At] == '-')) {
    if (Body[At] == '-')
      Plain += '-';
    ++At;
  }
  // The decimal order of the value, to tell a value too large from one too small.
  int Mantissa_Digits = 0;
  int Integer_Digits = 0;
  int First_Significant = -1;
  bool Separator_Seen = false;
  for (; At < Body.size(); ++At) {
    const char C = Body[At];
    if (std::isdigit(static_cast<unsigned char>(C))) {
      Plain += C;
      if (C != '0' && First_Significant < 0)
        First_Significant = Mantissa_Digits;
      ++Mantissa_Digits;
      if (!Separator_Seen)
        ++Integer_Digits;
    } else if (C == Settings.Decimal_Separator && !Separator_Seen) {
      Plain += '.';
      Separator_Seen = true;
    } else {
      break;
    }
  }
  if (Mantissa_Digits == 0)
    Not_A_Float(Text);
  long Exponent = 0;
  if (At < Body.size() && (Body[At] == 'E' || Body[At] == 'e')) {
    Plain += 'e';
    ++At;
    bool Negative_Exponent = false;
    if (At < Body.size() && (Body[At] == '+' || Body[At] == '-')) {
      Negative_Exponent = Body[At] == '-';
      Plain += Body[At++];
    }
    int Exponent_Digits = 0;
    for (; At < Body.size() && std::isdigit(static_cast<unsigned char>(Body[At])); ++At) {
      Plain += Body[At];
      ++Exponent_Digits;
      if (Exponent < 1000000)
        Exponent = Exponent * 10 + (Body[At] - '0');
    }
    if (Exponent_Digits == 0)
      Not_A_Float(Text);
    if (Negative_Exponent)
      Exponent = -Exponent;
  }
  if (At != Body.size())
    Not_A_Float(Text);
  if (First_Significant < 0)
    return Plain[0] == '-' ? -0.0 : 0.0;
  double Value = 0;
  const auto [End, Error] = std::from_chars(Plain.data(), Plain.data() + Plain.size(), Value);
  if (End != Plain.data() + Plain.size())
    Not_A_Float(Text);
  if (Error == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large is no value at all.
    const long Order = Integer_Digits - First_Significant - 1 + Exponent;
    if (Order > 0)
      Not_A_Float(Text);
    return Plain[0] == '-' ? -0.0 : 0.0;
  }
  if (Error != std::errc() || !std::isfinite(Value))
    Not_A_Float(Text);
  return Value;
}

std::string Int_To_Str(int64_t Value) {
  return std::to_string(Value);
}

int32_t Str_To_Int(const std::string& Text) {
  const std::string Body = Trimmed(Text);
  const char* First = Body.data();
  const char* Last = Body.data() + Body.size();
  if (First != Last && *First == '+') {
    ++First;
    if (First != Last && *First == '-')
      First = Last; // one sign only
  }
  int32_t Value = 0;
  const auto [End, Error] = std::from_chars(First, Last, Value);
  if (First == Last || Error != std::errc() || End != Last)
    throw EConvertError("'" + Text + "' is not a valid integer value");
  return Value;
}
