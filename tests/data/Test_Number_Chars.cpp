// Numbers as text: each form byte for byte as printf writes it (in the C locale the tests run
// in), and text of any length going out whole through the chunks of TText_Out.
#include "File_Bytes.h"
#include "Temp_Folder.h"
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/system/Number_Chars.h"
#include "platform/system/Output_File.h"
#include "platform/system/Text_Format.h"
#include "platform/system/Text_Out.h"

namespace {

std::string Fixed(double V, int Decimals) {
  std::string S(Fixed_Chars_Max(Decimals), '\0');
  S.resize(size_t(Put_Fixed(S.data(), V, Decimals) - S.data()));
  return S;
}

std::string General(double V, int Precision) {
  std::string S(General_Chars_Max(Precision), '\0');
  S.resize(size_t(Put_General(S.data(), V, Precision) - S.data()));
  return S;
}

std::string Compact(double V) {
  char S[Shortest_Chars_Max];
  return std::string(S, Put_Compact(S, V));
}

std::string Shortest(double V) {
  char S[Shortest_Chars_Max];
  return std::string(S, Put_Shortest(S, V));
}

std::string Printf(const char* Format, int Digits, double V) {
  char S[400];
  std::snprintf(S, sizeof(S), Format, Digits, V);
  return S;
}

// The fewest %g digits that read back, whole numbers below 1e15 in full.
std::string Printf_Compact(double V) {
  if (V == std::trunc(V) && std::abs(V) < 1e15)
    return Printf("%.*f", 0, V);
  std::string S;
  for (int Precision = 1; Precision <= 17; ++Precision) {
    S = Printf("%.*g", Precision, V);
    if (std::strtod(S.c_str(), nullptr) == V)
      break;
  }
  return S;
}

const double Lopsided = std::ldexp(1.0, -1017); // rounded to its shortest digits, it misses

} // namespace

TEST(Number_Chars_Test, Hard_Values_In_Each_Form) {
  struct TCase {
    double Value;
    const char* Fixed_3;
    const char* General_6;
    const char* Compact;
  };
  const TCase Cases[] = {
      {0.0, "0.000", "0", "0"},
      {-0.0, "-0.000", "-0", "-0"},
      {1e-300, "0.000", "1e-300", "1e-300"},
      {5e-324, "0.000", "4.94066e-324", "5e-324"},
      {1e21, "1000000000000000000000.000", "1e+21", "1e+21"},
      {123456789012345678.0, "123456789012345680.000", "1.23457e+17", "1.2345678901234568e+17"},
      {0.1, "0.100", "0.1", "0.1"},
      {-2.5, "-2.500", "-2.5", "-2.5"},
      {1e15, "1000000000000000.000", "1e+15", "1e+15"},
      {999999999999999.0, "999999999999999.000", "1e+15", "999999999999999"},
      {0.30000000000000004, "0.300", "0.3", "0.30000000000000004"},
      {1e-5, "0.000", "1e-05", "1e-05"},
      {0.0001, "0.000", "0.0001", "0.0001"},
      {5000, "5000.000", "5000", "5000"},
      {0.0625, "0.062", "0.0625", "0.0625"}, // a tie goes to the even digit
      {-39.0625, "-39.062", "-39.0625", "-39.0625"},
      {-0.0004, "-0.000", "-0.0004", "-0.0004"},
      {Lopsided, "0.000", "7.12024e-307", "7.1202363472230444e-307"},
      {double(FLT_MAX), "340282346638528859811704183484516925440.000", "3.40282e+38",
       "3.4028234663852886e+38"},
      {INFINITY, "inf", "inf", "inf"},
      {-INFINITY, "-inf", "-inf", "-inf"},
      {NAN, "nan", "nan", "nan"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(Printf("%.*g", 17, C.Value));
    EXPECT_EQ(Fixed(C.Value, 3), C.Fixed_3);
    EXPECT_EQ(General(C.Value, 6), C.General_6);
    EXPECT_EQ(Compact(C.Value), C.Compact);
  }
  EXPECT_EQ(Fixed(DBL_MAX, 3).size(), 309u + 4u);
  EXPECT_EQ(Fixed(-DBL_MAX, 0).size(), Fixed_Chars_Max(0) - 1);
  EXPECT_EQ(Fixed(2.5, -1), "2");
  EXPECT_EQ(General(-DBL_MIN, 17).size(), General_Chars_Max(17) - 1);
  EXPECT_EQ(General(0.000123456, 0), "0.0001");
  EXPECT_EQ(Shortest(-DBL_MIN), "-2.2250738585072014e-308");
  EXPECT_EQ(Shortest(-DBL_MIN).size(), Shortest_Chars_Max);
  EXPECT_EQ(Shortest(123456789012345678.0), "123456789012345680");
  char Integer[Shortest_Chars_Max];
  EXPECT_EQ(std::string(Integer, Put_Integer(Integer, INT64_MIN)), "-9223372036854775808");
}

// Every exponent, subnormals, NaN of either sign, floats as the sonogram stores them and exact
// ties at the third decimal.
TEST(Number_Chars_Test, Random_Values_Read_As_Printf_Writes_Them) {
  std::mt19937_64 Random(20240611);
  int Mismatches = 0;
  for (int K = 0; K < 150000 && Mismatches < 10; ++K) {
    const uint64_t Bits = Random();
    double V;
    if (K % 3 == 0) {
      const uint32_t Float_Bits = uint32_t(Bits);
      float F;
      std::memcpy(&F, &Float_Bits, sizeof(F));
      V = F;
    } else if (K % 3 == 1) {
      std::memcpy(&V, &Bits, sizeof(V));
    } else {
      V = double(int64_t(Bits % 2000000) - 1000000) / 16.0 / double(uint64_t(1) << (Bits >> 60));
    }
    // The compact form's reference takes up to 17 printf calls: every fourth value is enough.
    const int Forms = K % 4 == 0 ? 3 : 2;
    const std::string Want[] = {Printf("%.*f", 3, V), Printf("%.*g", 6, V),
                                Forms == 3 ? Printf_Compact(V) : ""};
    const std::string Got[] = {Fixed(V, 3), General(V, 6), Forms == 3 ? Compact(V) : ""};
    for (int Form = 0; Form < Forms; ++Form)
      if (Got[Form] != Want[Form]) {
        ADD_FAILURE() << Printf("%a", 0, V) << " form " << Form << ": " << Got[Form]
                      << " instead of " << Want[Form];
        ++Mismatches;
      }
  }
}

TEST(Text_Format_Test, Exponent_Widths_Ties_And_Signs_Keep_Their_Text) {
  const struct {
    double Value;
    int Precision, Digits;
    const char* Text;
  } Cases[] = {
      {1234.5, 3, 0, "1.23E+3"},
      {1234.5, 3, 6, "1.23E+0003"},
      {1e300, 2, 2, "1.0E+300"},
      {999.5, 3, 1, "1.00E+3"}, // rounding carries into the exponent
      {123456789, 8, 0, "1.2345679E+8"},
      {0.125, 2, 2, "0.12"}, // a tie goes to the even digit
      {-0.0, 3, 2, "0.00"},
      {-1e-300, 15, 3, "0.000"},
      {0.00049, 3, 3, "0.000"},
      {2.5, 1, 0, "2"},
      {NAN, 3, 2, "NAN"},
      {-INFINITY, 3, 2, "-INF"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(Float_To_Str_Fixed(C.Value, C.Precision, C.Digits, '.'), C.Text) << C.Value;
}

TEST(Text_Out_Test, Text_Of_Any_Length_Goes_Out_Whole_And_In_Order) {
  TTemp_Folder Temp;
  const std::string Path = (Temp.Path() / "t.csv").string();
  std::string Want;
  {
    TOutput_File Out(Path);
    TText_Out Text(Out);
    // Many small items across several chunks, a text longer than a chunk, and a number whose
    // room is larger than a chunk.
    for (int K = 0; K < 100000; ++K) {
      const double V = K * 0.25 - 1000;
      Text.Integer(K);
      Text.Char(',');
      Text.Fixed(V, 3);
      Text.Char(',');
      Text.Compact(V);
      Text.Text(";\n");
      Want += std::to_string(K) + "," + Printf("%.*f", 3, V) + "," + Printf_Compact(V) + ";\n";
    }
    const std::string Long(3 << 20, 'x');
    Text.Text(Long);
    Want += Long;
    Text.Fixed(1.5, 2 << 20);
    Want += "1." + std::string(1, '5') + std::string((2 << 20) - 1, '0');
    Text.General(0.5, 3);
    Text.Shortest(0.25);
    Want += "0.50.25";
    Text.Flush();
    Text.Flush();
    Out.Commit();
  }
  const std::string Got = Bytes_Of(Path);
  ASSERT_EQ(Got.size(), Want.size());
  EXPECT_TRUE(Got == Want);
}
