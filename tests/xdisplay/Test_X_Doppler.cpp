// The Doppler profile of a block on the screen: its check button, one curve, and the emission
// and gate fields greyed out.
#include "Viewer_On_X.h"

namespace {

// The grey of a disabled white field.
constexpr uint32_t Rgb_Disabled_Field = 0xBFBFBF;

int Check_Mark(const TX_Image& Picture, const TX_Rect& Check) {
  return Picture.Count({Check.Left, Check.Top, 15, 15}, 0x009628);
}

// The edit field inside a value button.
TX_Rect Field(const TX_Rect& Value_Button) {
  return {Value_Button.Left + 4, Value_Button.Top + 4, 50, 16};
}

} // namespace

TEST_F(Viewer_On_X_Test, Doppler_Profile_Of_A_Block_Is_One_Curve) {
  Start_With_Sample_Open();
  Display_Values();
  const TViewer_Layout L = Layout();
  const TX_Rect Graph = L.Graph();
  const TX_Image IQ = Look();
  EXPECT_GT(IQ.Count(Field(L.Gate_Value()), Rgb_White), 400);

  Click(L.Show_Doppler());
  const TX_Image Block_1 = Look("x_doppler_block_1");
  // The block at the top of the flow's pulse.
  const TX_Rect Block = L.Block_Value();
  X->Click(Block.Left + 20, Middle_Y(Block));
  X->Key("End");
  for (int I = 0; I < 4; ++I)
    X->Key("BackSpace");
  X->Type("13");
  X->Key("Return");
  const TX_Image Profile = Look("doppler");

  for (const TX_Image* Shown : {&Block_1, &Profile}) {
    // One curve, the I curve's colour: no red anywhere in the graph.
    EXPECT_GT(Shown->Count(Graph, Rgb_Curve_I), 200);
    EXPECT_EQ(Shown->Count(Graph, Rgb_Curve_Q), 0);
    EXPECT_GT(Check_Mark(*Shown, L.Show_Doppler()), 5);
    EXPECT_EQ(Check_Mark(*Shown, L.Show_Emission()), 0);
    EXPECT_EQ(Check_Mark(*Shown, L.Show_Gate()), 0);
    // The emission and gate fields are grey, the block's stays white.
    EXPECT_GT(Shown->Count(Field(L.Emission_Value()), Rgb_Disabled_Field), 400);
    EXPECT_GT(Shown->Count(Field(L.Gate_Value()), Rgb_Disabled_Field), 400);
    EXPECT_GT(Shown->Count(Field(L.Block_Value()), Rgb_White), 400);
  }
  EXPECT_GT(Profile.Differences(Block_1, Graph), 200);

  // Back to the series of one gate: two curves, the fields white again.
  Click(L.Show_Gate());
  const TX_Image Gate = Look();
  EXPECT_GT(Gate.Count(Graph, Rgb_Curve_Q), 200);
  EXPECT_GT(Gate.Count(Field(L.Gate_Value()), Rgb_White), 400);
  EXPECT_EQ(Check_Mark(Gate, L.Show_Doppler()), 0);
}
