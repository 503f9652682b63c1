// The numbers of rqmtool's JSON texts, byte for byte on the values that trip number printers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Tool.h"

TEST(Json_Text_Test, Numbers_Are_Whole_Or_The_Fewest_Digits_That_Read_Back) {
  const struct {
    double Value;
    const char* Text;
  } Cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1e-300, "1e-300"},
      {5e-324, "5e-324"},
      {1e21, "1e+21"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {5000, "5000"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1e+15"},
      {-1e15, "-1e+15"},
      {0.30000000000000004, "0.30000000000000004"},
      {1e-5, "1e-05"},
      {0.0001, "0.0001"},
      {2.5e-7, "2.5e-07"},
      {1.0 / 3, "0.3333333333333333"},
      {-39.0625, "-39.0625"},
      {DBL_MAX, "1.7976931348623157e+308"},
      // A power of two whose shortest digits, rounded as %g rounds them, read back as another
      // double: one more digit is needed.
      {std::ldexp(1.0, -1017), "7.1202363472230444e-307"},
      {NAN, "null"},
      {-NAN, "null"},
      {INFINITY, "null"},
      {-INFINITY, "null"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(Json_Number(C.Value), C.Text);
    char Text[32];
    EXPECT_EQ(std::string(Text, Put_Json_Number(Text, C.Value)), C.Text);
  }
  EXPECT_EQ(Json_Number(std::optional<double>()), "null");
  EXPECT_EQ(Json_Number(std::optional<double>(-2.5)), "-2.5");
}
