// The velocity map of the sample on the screen: its check button, the flow toward the probe warm
// over the neutral grey of still tissue, and a click on a cell that chooses the block and gate
// the other modes then show (the sample's flow runs one way and every cell has a value with the
// default settings: both hues and the grey of cells without a value are checked offscreen, on a
// file made for them); the map of a large file, its progress and Escape.
#include "Viewer_On_X.h"

#include "data/Rqm_Writer.h"

#include <cstdlib>
#include <utility>

namespace {

int Red(uint32_t Rgb) {
  return int((Rgb >> 16) & 0xff);
}
int Blue(uint32_t Rgb) {
  return int(Rgb & 0xff);
}

// Pixels of Area on the warm side of the map (flow toward the probe), and near its neutral grey
// (no flow): light, neither red nor blue.
std::pair<int, int> Warm_And_Neutral(const TX_Image& P, const TX_Rect& Area) {
  int Warm = 0, Neutral = 0;
  for (int Y = Area.Top; Y < Area.Bottom(); ++Y)
    for (int X = Area.Left; X < Area.Left + Area.Width; ++X) {
      const uint32_t C = P.At(X, Y);
      Warm += Red(C) > Blue(C) + 40;
      Neutral += Red(C) > 200 && Red(C) < 250 && std::abs(Red(C) - Blue(C)) <= 8;
    }
  return {Warm, Neutral};
}

} // namespace

TEST_F(Viewer_On_X_Test, Velocity_Map_Shows_The_Flow_And_A_Click_Chooses_Block_And_Gate) {
  Start_With_Sample_Open();
  Display_Values();
  const TViewer_Layout L = Layout();
  const TX_Rect Graph = L.Graph();

  Click(L.Show_Map());
  const TX_Image Map = Look_Until(
      "the velocity map: its button ticked, the flow warm over the grey of still tissue",
      [&](const TX_Image& P, const TViewer_Layout&) {
        const auto [Warm, Neutral] = Warm_And_Neutral(P, Graph);
        return Ticked(P, L.Show_Map()) && Warm > 5000 && Neutral > 5000;
      },
      "x_map");
  EXPECT_FALSE(Ticked(Map, L.Show_Doppler()));
  EXPECT_FALSE(Ticked(Map, L.Show_Gate()));
  // The curves are gone with the graph.
  EXPECT_EQ(Map.Count(Graph, 0x0000FF), 0);

  // A click in the middle of the map; the block and gate fields change to its cell's.
  const TX_Rect Block_Field = L.Block_Value(), Gate_Field = L.Gate_Value();
  X->Click(Middle_X(Graph), Middle_Y(Graph));
  Look_Until("the block and gate fields show the clicked cell's",
             [&](const TX_Image& P, const TViewer_Layout&) {
               return P.Differences(Map, Block_Field) > 10 && P.Differences(Map, Gate_Field) > 10;
             });

  Click(L.Show_Doppler());
  const TX_Image Profile = Look_Until(
      "the Doppler profile of the clicked block",
      [&](const TX_Image& P, const TViewer_Layout&) {
        return Ticked(P, L.Show_Doppler()) && Warm_And_Neutral(P, Graph).first == 0 &&
               P.Count(Graph, Rgb_Curve_I) > 200;
      },
      "x_map_doppler");
  EXPECT_EQ(X->Close_Viewer(), 0);
  TStored_State Chosen;
  ASSERT_TRUE(Read_Stored_State(Chosen));
  // About the middle of 20 blocks and 64 gates: the map leaves room for its labels and bar.
  EXPECT_NEAR(Chosen.Selected_Block, 10.5, 3);
  EXPECT_NEAR(Chosen.Selected_Gate, 32.5, 6);

  // The same block chosen by its number shows the same profile.
  Chosen.Show_Mode = 3;
  Start_With_Sample_Open(Chosen);
  const TX_Image Typed = Display_Values();
  EXPECT_EQ(Typed.Differences(Profile, Graph), 0);
}

TEST_F(Viewer_On_X_Test, A_Long_Map_Shows_Its_Progress_And_Escape_Stops_It) {
  // A gibibyte of blocks (100 emissions x 64 gates, 42 000 blocks): the map takes seconds.
  const std::string Big = (X->Work_Folder() / "big.rqm").string();
  TRqm_Writer().Emissions(100).Gates(64).Profiles(42000).Write(Big);
  TStored_State State;
  State.Directory = X->Work_Folder().string();
  State.File_Name = "big.rqm";
  State.Show_Mode = 2;
  Store_State(State);
  Start_Viewer();
  Open_Get_File();
  Accept_File();
  const TX_Image Series = Display_Values();
  const TViewer_Layout L = Layout();
  const TX_Rect Graph = L.Graph();

  Click(L.Show_Map());
  // The panel drawn over the graph, which still shows the series, while the map runs: the
  // window answers meanwhile. On an idle machine the map ends a fraction of a second after its
  // panel shows: the viewer is held at each look, and Escape reaches it before it goes on.
  const TX_Image Progress = X->Held_Window_Until(
      "the map's progress panel over the series", [&](const TX_Image& P, const TX_Rect& Client) {
        const TX_Rect Area = TViewer_Layout{Client.Width, Client.Height}.Graph();
        return P.Differences(Series, Area) > 5000 && P.Count(Area, Rgb_Curve_Q) > 50;
      });
  TX_Session::Review(Progress, "x_map_progress");
  X->Key("Escape");
  X->Release_Viewer();
  // The series as it was, pixel for pixel: no map and no panel over it.
  Look_Until("the series of one gate again, without the panel, the map's button not ticked",
             [&](const TX_Image& P, const TViewer_Layout&) {
               return P.Differences(Series, Graph) == 0 && Ticked(P, L.Show_Gate()) &&
                      !Ticked(P, L.Show_Map());
             });
  EXPECT_EQ(X->Close_Viewer(), 0);
  TStored_State Written;
  ASSERT_TRUE(Read_Stored_State(Written));
  EXPECT_EQ(Written.Show_Mode, 2);
}
