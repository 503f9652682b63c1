// The graph's options for a profile with holes: a NaN breaks the curve, a value alone between
// breaks is a marker, fixed automatic Y limits, reference lines, a message, plain labels.
#include "Test_XY_Graph_Fixture.h"

#include <cmath>
#include <limits>

namespace {

constexpr double No_Value = std::numeric_limits<double>::quiet_NaN();

// Both axes forced to 0..100.
class XY_Graph_Options_Test : public XY_Graph_Test {
protected:
  void SetUp() override {
    XY_Graph_Test::SetUp();
    Graph->Set_AutoScale_X(false);
    Graph->Set_AutoScale_Y(false);
    Graph->Set_Legende_X("Depth (mm)");
    Graph->Set_Legende_Y("Hz");
  }
  int Text_Width(const std::string& Text) const {
    TBitmap Reference;
    Reference.Canvas->Font->Set_Name("Arial");
    Reference.Canvas->Font->Set_Height(Graph->Font_Height());
    return Reference.Canvas->TextWidth(Text);
  }
  int Count_In_Row(int Y, TColor Color) const {
    int N = 0;
    for (int X = 0; X < Graph->Width(); ++X)
      N += At(X, Y) == Color;
    return N;
  }
};

} // namespace

TEST_F(XY_Graph_Options_Test, A_Value_Missing_Breaks_The_Curve_And_A_Lone_Value_Is_A_Marker) {
  Plot({{10, 20, 30, 40, 50, 60, 70}, {20, 20, No_Value, 50, No_Value, 80, 80}}, 1, clBlue);
  Settle();
  EXPECT_EQ(Graph->XY_Curves(1).Nb_Pixels, 5);
  // The pieces either side are drawn...
  EXPECT_EQ(At(Px(15), Py(20)), clBlue);
  EXPECT_EQ(At(Px(65), Py(80)), clBlue);
  // ... nothing bridges the gaps ...
  EXPECT_EQ(At(Px(30), Py(35)), clWhite);
  EXPECT_EQ(At(Px(50), Py(65)), clWhite);
  // ... and the value between them is a 7 x 7 square.
  for (int Y = Py(50) - 3; Y <= Py(50) + 3; ++Y)
    for (int X = Px(40) - 3; X <= Px(40) + 3; ++X)
      EXPECT_EQ(At(X, Y), clBlue) << X << ", " << Y;
  EXPECT_EQ(At(Px(40) - 4, Py(50)), clWhite);
  EXPECT_EQ(At(Px(40) + 4, Py(50)), clWhite);

  // Erased piece by piece as drawn: nothing of the curve is left.
  Graph->Remove_Curve(1);
  EXPECT_EQ(Count(clBlue), 0);
}

TEST_F(XY_Graph_Options_Test, Automatic_Limits_Pass_Over_Missing_Values_Or_Take_The_Fixed_Range) {
  Graph->Set_AutoScale_X(true);
  Graph->Set_AutoScale_Y(true);
  struct TCase {
    const char* Name;
    TSeries Data;
    double Vmin_X, Vmax_X, Vmin_Y, Vmax_Y;
  };
  const TCase Cases[] = {
      {"first value missing", {{1, 2, 3}, {No_Value, 5, 10}}, 1, 3, 5, 10},
      {"last value missing", {{1, 2, 3}, {-4, 6, No_Value}}, 1, 3, -4, 6},
      {"no value at all: about 0", {{1, 2, 3}, {No_Value, No_Value, No_Value}}, 1, 3, -1, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Plot(C.Data, 1);
    EXPECT_EQ(Graph->Vmin_X(), C.Vmin_X);
    EXPECT_EQ(Graph->Vmax_X(), C.Vmax_X);
    EXPECT_EQ(Graph->Vmin_Y(), C.Vmin_Y);
    EXPECT_EQ(Graph->Vmax_Y(), C.Vmax_Y);
  }
  // Fixed automatic limits hold whatever the data; a forced window still wins, and going back
  // to automatic scaling returns to them.
  Graph->Set_Auto_Range_Y(TAxis_Range{-3, 3});
  Plot({{1, 2, 3}, {0.5, 1, 0.5}}, 1);
  EXPECT_EQ(Graph->Vmin_Y(), -3);
  EXPECT_EQ(Graph->Vmax_Y(), 3);
  Graph->Set_Vmin_Y(0);
  Graph->Set_Vmax_Y(1);
  Graph->Set_AutoScale_Y(false);
  EXPECT_EQ(Graph->Vmin_Y(), 0);
  EXPECT_EQ(Graph->Vmax_Y(), 1);
  Graph->Set_AutoScale_Y(true);
  EXPECT_EQ(Graph->Vmin_Y(), -3);
  EXPECT_EQ(Graph->Vmax_Y(), 3);
  Graph->Set_Auto_Range_Y(std::nullopt);
  EXPECT_EQ(Graph->Vmin_Y(), 0.5);
  EXPECT_EQ(Graph->Vmax_Y(), 1);
}

TEST_F(XY_Graph_Options_Test, Reference_Lines_Cross_The_Plotting_Area_Under_The_Curves) {
  Graph->Set_Reference_Color(clGreen);
  // Outside the Y window a value has no line.
  Graph->Set_Reference_Y({-10, 25, 90, 150});
  Plot({{50, 50}, {0, 100}}, 1, clBlue);
  Settle();
  EXPECT_EQ(Count(clGreen), 2 * Graph->Lg_Axe_X() - 2);
  for (double Y : {25.0, 90.0}) {
    // The curve crosses each line once, on top.
    EXPECT_EQ(Count_In_Row(Py(Y), clGreen), Graph->Lg_Axe_X() - 1) << Y;
    EXPECT_EQ(At(Graph->Xorg() + 1, Py(Y)), clGreen);
    EXPECT_EQ(At(End(), Py(Y)), clGreen);
    EXPECT_EQ(At(Px(50), Py(Y)), clBlue);
  }
  // A curve erased gives the lines back whole.
  Graph->Remove_Curve(1);
  EXPECT_EQ(Count(clGreen), 2 * Graph->Lg_Axe_X());
  Graph->Set_Reference_Y({});
  Settle();
  EXPECT_EQ(Count(clGreen), 0);
}

TEST_F(XY_Graph_Options_Test, A_Message_Stands_In_The_Middle_Of_The_Plotting_Area) {
  const std::string Text = "One emission per block";
  Graph->Set_Message(Text);
  Settle();
  const int X = Graph->Xorg() + Graph->Lg_Axe_X() / 2 - Text_Width(Text) / 2;
  const int Y = Graph->Yorg() - Graph->Lg_Axe_Y() / 2 - Graph->Font_Height() / 2;
  EXPECT_TRUE(Text_At(X, Y, Text));
  Graph->Set_Message("");
  Settle();
  EXPECT_FALSE(Text_At(X, Y, Text));
}

TEST_F(XY_Graph_Options_Test, Plain_Labels_Show_The_Values_And_The_Legends_Alone) {
  Graph->Set_Plain_Labels(true);
  Plot({{0, 100}, {0, 100}}, 1, clBlue);
  Settle();
  // Ticks every 20: "20" under its tick, not "200" and a power of ten.
  const int Label_Top = Graph->Yorg() + 5;
  EXPECT_TRUE(Text_At(Px(20), Label_Top, "20"));
  const int After = Px(20) + Text_Width("20");
  for (int Y = Label_Top; Y < Label_Top + Graph->Font_Height(); ++Y)
    for (int X = After; X < After + Text_Width("0"); ++X)
      EXPECT_EQ(At(X, Y), clWhite) << X << ", " << Y;
  // The legend ends the axis: "Depth (mm)" alone, its right edge at the arrowhead's tip.
  EXPECT_TRUE(Text_At(End() + 10 - Text_Width("Depth (mm)"), Label_Top + Graph->Font_Height(),
                      "Depth (mm)"));

  const struct {
    double Value;
    int32_t Fact;
    const char* Label;
  } Cases[] = {{2500, 3, "2500"},   {-2750, 2, "-2750"}, {0.25, -2, "0.25"},
               {-1e-17, -1, "0.0"}, {1.5, -1, "1.5"},    {-0.0, 0, "0"}};
  for (const auto& C : Cases)
    EXPECT_EQ(TXY_Graph_V4::Plain_Tic_Label(C.Value, C.Fact), C.Label) << C.Value;
}
