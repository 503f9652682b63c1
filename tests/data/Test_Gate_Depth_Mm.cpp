#include "Data_Fixture.h"

#include <cmath>

#include "data/Gate_Depth_Mm.h"

namespace {

class Gate_Depth_Mm_Test : public Data_Test {
protected:
  // Gates 0.06 mm apart (c 1500 m/s, one sample of 40 ns a gate), depths stored to 0.1 mm from
  // 12.3 mm for the first Nb_Depths gates.
  int32_t Load_Depths(int32_t Nb_Gates, int32_t Nb_Depths, int32_t Div_Freq_AD = 8) {
    std::vector<uint16_t> Tenths;
    for (int32_t G = 1; G <= Nb_Depths; ++G)
      Tenths.push_back(uint16_t(std::lround(123 + 0.6 * (G - 1))));
    TRqm_Writer W;
    W.Param(20, 1500).Param(11, 0).Param(121, Div_Freq_AD).Emissions(4).Gates(Nb_Gates);
    if (Nb_Depths > 0)
      W.Depths(Tenths);
    return Load(W.Profiles(2));
  }
};

} // namespace

TEST_F(Gate_Depth_Mm_Test, Depths_Rise_One_Gate_Distance_At_A_Time_Past_The_Stored_Ones) {
  // 255 gates, 128 stored depths that repeat (0.1 mm steps for 0.06 mm): every depth from the
  // first and the distance, strictly rising, 0.06 mm apart within 1e-9 mm.
  ASSERT_EQ(Load_Depths(255, 128), 0);
  ASSERT_DOUBLE_EQ(Resolution_mm, 0.06);
  ASSERT_EQ(Nb_Gate_Depth, 128);
  ASSERT_EQ(Gate_Depth[2], Gate_Depth[3]) << "the stored depths repeat";
  std::optional<double> Previous;
  for (int32_t G = 1; G <= 255; ++G) {
    const std::optional<double> D = Gate_Depth_Mm(G);
    ASSERT_TRUE(D) << G;
    EXPECT_NEAR(*D, 12.3 + 0.06 * (G - 1), 1e-9) << G;
    if (Previous) {
      EXPECT_GT(*D, *Previous) << G;
    }
    Previous = D;
  }
  EXPECT_EQ(Gate_Depth_Mm(1), Gate_Depth[1]);
  ASSERT_TRUE(Gate_Depth_Mm(16380));
  EXPECT_NEAR(*Gate_Depth_Mm(16380), 12.3 + 0.06 * 16379, 1e-9);
  EXPECT_FALSE(Gate_Depth_Mm(0));
  EXPECT_FALSE(Gate_Depth_Mm(-1));
}

TEST_F(Gate_Depth_Mm_Test, Without_A_Distance_Or_A_First_Depth) {
  struct TCase {
    const char* Name;
    int32_t Nb_Depths, Div_Freq_AD, Gate;
    std::optional<double> Expected;
  };
  const TCase Cases[] = {
      {"no distance: the stored depth", 128, 0, 3, 12.4},
      {"no distance: the last stored depth", 128, 0, 128, 12.3 + 0.1 * std::lround(0.6 * 127)},
      {"no distance, past the stored depths", 128, 0, 129, {}},
      {"no distance, fewer stored depths", 10, 0, 11, {}},
      {"negative distance", 128, -8, 3, 12.4},
      {"no stored depth", 0, 8, 1, {}},
      {"no stored depth, no distance", 0, 0, 1, {}},
      {"one stored depth", 1, 8, 200, 12.3 + 0.06 * 199},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    ASSERT_EQ(Load_Depths(200, C.Nb_Depths, C.Div_Freq_AD), 0);
    const std::optional<double> D = Gate_Depth_Mm(C.Gate);
    ASSERT_EQ(D.has_value(), C.Expected.has_value());
    if (D) {
      EXPECT_NEAR(*D, *C.Expected, 1e-9);
    }
  }
}
