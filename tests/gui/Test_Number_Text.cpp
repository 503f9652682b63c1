// Numbers to text and back: the five float notations, the locale's separators, the conversion
// error.
#include "platform/gui/Number_Text.h"
#include "platform/system/Text_Format.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

TFormat_Settings Dot_Settings() {
  TFormat_Settings Settings;
  Settings.Decimal_Separator = '.';
  Settings.Thousand_Separator = ",";
  Settings.Currency_String = "$";
  Settings.Currency_Before = true;
  Settings.Currency_Space = false;
  return Settings;
}

TFormat_Settings Comma_Settings() {
  TFormat_Settings Settings;
  Settings.Decimal_Separator = ',';
  Settings.Thousand_Separator = ".";
  Settings.Currency_String = "EUR";
  Settings.Currency_Before = false;
  Settings.Currency_Space = true;
  return Settings;
}

struct TFloat_Case {
  double Value;
  TFloatFormat Format;
  int Precision;
  int Digits;
  std::string Dot;
  std::string Comma;
};

TEST(Number_Text_Test, Float_To_Str_F_Writes_Each_Notation_With_The_Given_Separators) {
  const std::vector<TFloat_Case> Cases = {
      // Fixed: exactly Digits decimals after rounding to Precision significant digits.
      {10, ffFixed, 8, 0, "10", "10"},
      {2.5, ffFixed, 4, 2, "2.50", "2,50"},
      {1234.5678, ffFixed, 4, 2, "1235.00", "1235,00"},
      {-0.004, ffFixed, 4, 2, "0.00", "0,00"},
      {-2.26, ffFixed, 15, 1, "-2.3", "-2,3"},
      // General: the shorter form, trailing zeros gone, exponent form outside 1E-5..10^Precision.
      {0, ffGeneral, 15, 0, "0", "0"},
      {1.5, ffGeneral, 15, 0, "1.5", "1,5"},
      {100, ffGeneral, 15, 0, "100", "100"},
      {-0.25, ffGeneral, 15, 0, "-0.25", "-0,25"},
      {0.00001, ffGeneral, 15, 0, "0.00001", "0,00001"},
      {0.000001, ffGeneral, 15, 0, "1E-6", "1E-6"},
      {1.5e20, ffGeneral, 15, 0, "1.5E20", "1,5E20"},
      {123456, ffGeneral, 4, 2, "1.235E05", "1,235E05"},
      // Exponent: Precision digits in all, a signed exponent of at least Digits digits.
      {1234.56, ffExponent, 4, 2, "1.235E+03", "1,235E+03"},
      {-0.00012345, ffExponent, 3, 0, "-1.23E-4", "-1,23E-4"},
      {0, ffExponent, 3, 2, "0.00E+00", "0,00E+00"},
      // Number: fixed with thousands separators.
      {1234567.891, ffNumber, 15, 2, "1,234,567.89", "1.234.567,89"},
      {-1234.5, ffNumber, 15, 1, "-1,234.5", "-1.234,5"},
      {999, ffNumber, 15, 0, "999", "999"},
      // Currency: the amount as a number with the symbol where the locale puts it.
      {1234.5, ffCurrency, 15, 2, "$1,234.50", "1.234,50 EUR"},
      {-3, ffCurrency, 15, 2, "-$3.00", "-3,00 EUR"},
  };
  for (const TFloat_Case& Case : Cases) {
    SCOPED_TRACE(Case.Dot);
    EXPECT_EQ(Float_To_Str_F(Case.Value, Case.Format, Case.Precision, Case.Digits, Dot_Settings()),
              Case.Dot);
    EXPECT_EQ(
        Float_To_Str_F(Case.Value, Case.Format, Case.Precision, Case.Digits, Comma_Settings()),
        Case.Comma);
  }
}

TEST(Number_Text_Test, Fixed_Switches_To_Exponent_Form_When_The_Integer_Part_Is_Too_Long) {
  // The window's value buttons: precision 8, no decimals.
  EXPECT_EQ(Float_To_Str_F(1000000, ffFixed, 8, 0, Dot_Settings()), "1000000");
  EXPECT_EQ(Float_To_Str_F(123456789, ffFixed, 8, 0, Dot_Settings()),
            Float_To_Str_Fixed(123456789, 8, 0, '.'));
  EXPECT_NE(Float_To_Str_F(123456789, ffFixed, 8, 0, Dot_Settings()).find('E'), std::string::npos);
  // Number does too, and then groups nothing.
  EXPECT_EQ(Float_To_Str_F(123456789, ffNumber, 4, 0, Dot_Settings()).find(','), std::string::npos);
}

TEST(Number_Text_Test, Values_That_Are_Not_Finite_Have_Names) {
  for (TFloatFormat Format : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency}) {
    EXPECT_EQ(Float_To_Str_F(std::nan(""), Format, 4, 2, Dot_Settings()), "NAN");
    EXPECT_EQ(Float_To_Str_F(INFINITY, Format, 4, 2, Dot_Settings()), "INF");
    EXPECT_EQ(Float_To_Str_F(-INFINITY, Format, 4, 2, Dot_Settings()), "-INF");
  }
}

TEST(Number_Text_Test, Str_To_Float_Reads_Signs_Separators_And_Exponents) {
  const std::vector<std::pair<std::string, double>> Dot_Cases = {
      {"10", 10},     {" 2e3 ", 2000}, {"-1.5", -1.5}, {"+.5", 0.5}, {"3.", 3},
      {"1E-2", 0.01}, {"0", 0},        {"1e-400", 0},  {"007", 7},   {"2E+3", 2000},
  };
  for (const auto& [Text, Value] : Dot_Cases)
    EXPECT_DOUBLE_EQ(Str_To_Float(Text, Dot_Settings()), Value) << Text;
  EXPECT_DOUBLE_EQ(Str_To_Float("2,5", Comma_Settings()), 2.5);
  EXPECT_DOUBLE_EQ(Str_To_Float("-1,25e1", Comma_Settings()), -12.5);
}

TEST(Number_Text_Test, Str_To_Float_Raises_The_Conversion_Error_On_Anything_Else) {
  const std::vector<std::string> Bad = {"",    "abc", "1.2.3", "1e",  "e3",    "--1",   "1,5",
                                        "12a", "+",   ".",     "1e+", "1 000", "1e400", "-1e999"};
  for (const std::string& Text : Bad) {
    try {
      Str_To_Float(Text, Dot_Settings());
      ADD_FAILURE() << "no error for '" << Text << "'";
    } catch (const EConvertError& Error) {
      EXPECT_EQ(std::string(Error.what()), "'" + Text + "' is not a valid floating point value");
    }
  }
  // The other locale's separator is no separator.
  EXPECT_THROW(Str_To_Float("2.5", Comma_Settings()), EConvertError);
}

TEST(Number_Text_Test, The_Plain_Calls_Follow_The_Users_Locale) {
  const std::string Separator(1, Locale_Decimal_Separator());
  EXPECT_EQ(Locale_Format_Settings().Decimal_Separator, Locale_Decimal_Separator());
  EXPECT_EQ(Float_To_Str_F(7.5, ffFixed, 4, 1), "7" + Separator + "5");
  EXPECT_DOUBLE_EQ(Str_To_Float("7" + Separator + "5"), 7.5);
  EXPECT_FALSE(Locale_Format_Settings().Thousand_Separator.empty());
}

TEST(Number_Text_Test, Integers_To_Text_And_Back) {
  EXPECT_EQ(Int_To_Str(-42), "-42");
  EXPECT_EQ(Int_To_Str(std::numeric_limits<int64_t>::max()), "9223372036854775807");
  EXPECT_EQ(Str_To_Int(" 17 "), 17);
  EXPECT_EQ(Str_To_Int("+5"), 5);
  EXPECT_EQ(Str_To_Int("-2147483648"), std::numeric_limits<int32_t>::min());
  for (const std::string Text : {"", "x", "1.5", "2147483648", "+-1"}) {
    try {
      Str_To_Int(Text);
      ADD_FAILURE() << "no error for '" << Text << "'";
    } catch (const EConvertError& Error) {
      EXPECT_EQ(std::string(Error.what()), "'" + Text + "' is not a valid integer value");
    }
  }
}

} // namespace
