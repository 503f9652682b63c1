// Pictures of the map view as the viewer's velocity map shows a recording, at a few sizes and
// zooms, written for people to look at when TARNEL_PNG_DIR names a directory.
#include "Test_Map_View_Fixture.h"

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr int32_t Nb_Columns = 3000;
constexpr int32_t Nb_Rows = 128;
constexpr int32_t Blocks_Per_Column = 4;
constexpr double First_Depth = 3;
constexpr double Gate_Spacing = 0.2;
constexpr double Range = 600;

// Pulsed flow in a vessel 12 mm wide centred at 16 mm: a parabolic profile whose peak beats
// every 200 columns, a brief reversal near the walls after each beat, noise, and no value
// outside the vessel or where the echo was too weak.
std::vector<float> Velocities() {
  std::mt19937 Random(5);
  std::normal_distribution<double> Noise(0, 15);
  std::uniform_real_distribution<double> Chance(0, 1);
  std::vector<float> Values(static_cast<size_t>(Nb_Columns) * Nb_Rows);
  for (int32_t C = 0; C < Nb_Columns; ++C) {
    const double Phase = std::fmod(C, 200.0) / 200;
    const double Beat = std::exp(-std::pow((Phase - 0.15) / 0.06, 2));
    const double Peak = 150 + 520 * Beat;
    const double Reversal = -180 * std::exp(-std::pow((Phase - 0.3) / 0.05, 2));
    for (int32_t R = 0; R < Nb_Rows; ++R) {
      const double Depth = First_Depth + Gate_Spacing * R;
      const double X = (Depth - 16) / 6;
      float& Value = Values[static_cast<size_t>(C) * Nb_Rows + R];
      if (std::abs(X) >= 1 || Chance(Random) < 0.01) {
        Value = NAN;
        continue;
      }
      Value = static_cast<float>(Peak * (1 - X * X) + Reversal * X * X + Noise(Random));
    }
  }
  return Values;
}

// A cool-to-warm scale: blue, light grey in the middle, red.
TColor Cool_Warm(double Position) {
  struct TStop {
    double At;
    int Red, Green, Blue;
  };
  static constexpr TStop Stops[] = {{-1, 59, 76, 192},
                                    {-0.5, 141, 176, 254},
                                    {0, 221, 221, 221},
                                    {0.5, 244, 154, 123},
                                    {1, 180, 4, 38}};
  size_t I = 0;
  while (I + 2 < std::size(Stops) && Position > Stops[I + 1].At)
    ++I;
  const TStop& A = Stops[I];
  const TStop& B = Stops[I + 1];
  const double T = std::clamp((Position - A.At) / (B.At - A.At), 0.0, 1.0);
  const auto Mix = [T](int From, int To) {
    return static_cast<int>(std::lround(From + T * (To - From)));
  };
  return Mix(A.Red, B.Red) | (Mix(A.Green, B.Green) << 8) | (Mix(A.Blue, B.Blue) << 16);
}

class Map_Picture_Test : public Map_View_Test {
protected:
  void SetUp() override {
    Map_View_Test::SetUp();
    std::vector<double> First;
    std::vector<double> Last;
    std::vector<double> Depths;
    for (int32_t C = 0; C < Nb_Columns; ++C) {
      First.push_back(1 + Blocks_Per_Column * C);
      Last.push_back(Blocks_Per_Column * (C + 1));
    }
    for (int32_t R = 0; R < Nb_Rows; ++R)
      Depths.push_back(First_Depth + Gate_Spacing * R);
    Map->Set_Matrix(Nb_Columns, Nb_Rows, Velocities());
    Map->Set_Column_Labels(First, Last);
    Map->Set_Row_Values(Depths);
    Map->Set_Range(Range);
    Map->Set_Color_Scale(Cool_Warm);
    Map->Set_No_Value_Color(0x505050);
    Map->Set_Title("Velocity map - carotid.rqm");
    Map->Set_Column_Caption("Block");
    Map->Set_Row_Caption("Depth (mm)");
    Map->Set_Color_Bar_Caption("mm/s");
  }
};

TEST_F(Map_Picture_Test, Pictures_Of_A_Velocity_Map_At_A_Few_Sizes_And_Zooms) {
  const struct {
    const char* Name;
    int Width, Height;
  } Sizes[] = {{"large", 1400, 760}, {"medium", 1000, 600}, {"small", 500, 300}};
  for (const auto& Size : Sizes) {
    SCOPED_TRACE(Size.Name);
    Map->SetBounds(10, 10, Size.Width, Size.Height);
    Map->Show_All();
    Settle();
    Save_For_Review(Map, std::string("map_view_velocity_") + Size.Name);
    // The scale's ends, its middle's grey and the cells without a value all show.
    EXPECT_GT(Count(Cool_Warm(1)), 100);
    EXPECT_GT(Count(0x505050), 1000);
    EXPECT_EQ(At(Map->Bar_Rect().Left, Map->Bar_Rect().Top), Cool_Warm(1));
    EXPECT_EQ(At(Map->Bar_Rect().Left, Map->Bar_Rect().Bottom - 1), Cool_Warm(-1));
  }
  // Two beats, the vessel alone, and the read-out over its middle.
  Map->SetBounds(10, 10, 1000, 600);
  Map->Show_Cells(380, 420, 30, 70);
  Settle();
  QTest::mouseMove(Map, Centre(430, 65));
  EXPECT_EQ(Map->Pointer_Column(), 430);
  EXPECT_EQ(Map->Pointer_Row(), 65);
  EXPECT_EQ(Map->Read_Out().rfind("Block 1721\u20131724   Depth (mm) 16   ", 0), 0u);
  Save_For_Review(Map, "map_view_velocity_zoomed");
  // A few cells across, each a rectangle of its own.
  Map->Show_Cells(440, 12, 58, 8);
  Settle();
  Save_For_Review(Map, "map_view_velocity_cells");
  EXPECT_TRUE(Cell_Is(445, 60, Map->Color_Of(Map->Value(445, 60))));
}

} // namespace
