// A picture of the graph with a real series from the sample generator, for people to look at
// (written when TARNEL_PNG_DIR is set).
#include "Window_Fixture.h"

#include "controls/XY_Graph_V4.h"
#include "data/Compute.h"
#include "data/File_Uti.h"
#include "data/Hooks.h"

#include <cstdlib>

namespace {

class Sample_Picture_Test : public Window_Test {};

} // namespace

TEST_F(Sample_Picture_Test, Graph_Of_A_Sample_Series) {
  const std::string Path = (Dir / "picture.rqm").string();
  const std::string Command = std::string(RQMTOOL) + " make-sample " + Path +
                              " --blocks 4 --emissions 200 --gates 64 --seed 3 >/dev/null";
  ASSERT_EQ(std::system(Command.c_str()), 0);
  // Read_File takes no argument and finds its file through this global, so the path must be set
  // first.
  Path_And_File_NameExt = Path;
  ASSERT_EQ(Read_File(), 0);
  std::filesystem::remove(Path);
  // Gate mode follows one gate through the emissions, which is why the plots below take
  // Acqui_IQ_Nprf points. Block 2 of 4 and gate 32 of 64 are within the generated sample.
  Show_Mode = Show_Mode_Gate;
  Selected_Block = 2;
  Selected_Gate = 32;
  ASSERT_TRUE(Check_Selections());
  Get_IQ_Values();

  TForm Holder;
  Holder.SetBounds(0, 0, 1000, 700);
  Holder.Show();
  TXY_Graph_V4 Graph(&Holder);
  Graph.Set_Parent(&Holder);
  Graph.SetBounds(0, 0, 1000, 700);
  Graph.Set_Ground_Color(16777215);
  Graph.Set_Titre("Block 2, gate 32: all emissions");
  Graph.Set_Legende_X("Emission");
  Graph.Set_Legende_Y("I, Q");
  std::vector<double> X(static_cast<size_t>(Acqui_IQ_Nprf));
  for (size_t I = 0; I < X.size(); ++I)
    X[I] = double(I + 1);
  // The series starts at element 1, so element 0 is skipped. Colours hold blue in the high byte:
  // 16711680 is 0xFF0000, pure blue, and 255 is pure red.
  Graph.Plot(X.data(), &Val_I[1], Acqui_IQ_Nprf, 1, 16711680);
  Graph.Plot(X.data(), &Val_Q[1], Acqui_IQ_Nprf, 2, 255);
  Graph.Repaint();
  // Both curves are on the picture.
  int Blue = 0, Red = 0;
  for (int Y = 0; Y < 700; ++Y)
    for (int Xp = 0; Xp < 1000; ++Xp) {
      const QRgb P = Graph.Surface().pixel(Xp, Y);
      // Only exact matches add 1; pixels blended with the background are not counted.
      Blue += P == qRgb(0, 0, 255);
      Red += P == qRgb(255, 0, 0);
    }
  EXPECT_GT(Blue, 500);
  EXPECT_GT(Red, 500);
  Save_For_Review(&Graph, "sample_series");
}
