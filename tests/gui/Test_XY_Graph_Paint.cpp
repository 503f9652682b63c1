// The XY graph's layout and painting: font height, tick rule and labels, axes with arrowheads,
// ticks, dotted grid, title and legends, curves, and erasing, checked on its painted surface.
#include "Test_XY_Graph_Fixture.h"

#include <cmath>
#include <ostream>
#include <set>

namespace {

using Paint_Test = XY_Graph_Test;

int Text_Width(const std::string& Text, int Font_Height) {
  TBitmap Scratch;
  Scratch.Canvas->Font->Set_Name("Arial");
  Scratch.Canvas->Font->Set_Height(Font_Height);
  return Scratch.Canvas->TextWidth(Text);
}

struct TFont_Case {
  int Width;
  int Height;
  int32_t Font_Height;
};

void PrintTo(const TFont_Case& Case, std::ostream* Out) {
  *Out << Case.Width << " x " << Case.Height;
}

class Font_Height_Test : public XY_Graph_Test, public ::testing::WithParamInterface<TFont_Case> {};

TEST_P(Font_Height_Test, Follows_The_Smaller_Side_Within_10_To_18_Pixels) {
  const TFont_Case& Case = GetParam();
  Graph->SetBounds(0, 0, Case.Width, Case.Height);
  Graph->RePlot();
  EXPECT_EQ(Graph->Font_Height(), Case.Font_Height);
}

INSTANTIATE_TEST_SUITE_P(XY_Graph, Font_Height_Test,
                         ::testing::Values(TFont_Case{500, 300, 12}, TFont_Case{1000, 1000, 18},
                                           TFont_Case{100, 100, 10}));

struct TTick_Case {
  const char* Name;
  double Vmin;
  double Vmax;
  double Step;
  int32_t Fact;
  std::vector<std::string> X_Labels;
  size_t Nb_Y_Ticks;
  std::string Power;
};

void PrintTo(const TTick_Case& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Tick_Test : public XY_Graph_Test, public ::testing::WithParamInterface<TTick_Case> {};

// Both axes show the case's limits; X ticks include the maximum, Y ticks stop before it.
TEST_P(Tick_Test, Picks_A_Round_Step_And_Labels_Its_Ticks_With_A_Power_Of_Ten) {
  const TTick_Case& Case = GetParam();
  int32_t Fact = 99;
  EXPECT_DOUBLE_EQ(TXY_Graph_V4::Valeur_Tic(Case.Vmax, Case.Vmin, 5, Fact), Case.Step);
  EXPECT_EQ(Fact, Case.Fact);

  // Forced limits apply once a curve is shown.
  Plot({{Case.Vmin, Case.Vmax}, {Case.Vmin, Case.Vmax}}, 1);
  Graph->Set_AutoScale_X(false);
  Graph->Set_AutoScale_Y(false);
  Graph->Set_Vmax_X(Case.Vmax);
  Graph->Set_Vmin_X(Case.Vmin);
  Graph->Set_Vmax_Y(Case.Vmax);
  Graph->Set_Vmin_Y(Case.Vmin);
  Graph->Repaint();
  ASSERT_EQ(Graph->Vmin_X(), Case.Vmin);
  ASSERT_EQ(Graph->Vmax_Y(), Case.Vmax);
  EXPECT_EQ(Graph->Fact_X(), Case.Fact);
  EXPECT_EQ(Graph->Fact_Y(), Case.Fact);
  ASSERT_EQ(Graph->Nb_XGrid(), static_cast<int32_t>(Case.X_Labels.size()));
  ASSERT_EQ(Graph->Nb_YGrid(), static_cast<int32_t>(Case.Nb_Y_Ticks));
  const int32_t Half = Graph->Font_Height() / 2;
  for (int32_t I = 1; I <= Graph->Nb_XGrid(); ++I) {
    const std::string& Label = Case.X_Labels[I - 1];
    EXPECT_TRUE(Text_At(Graph->X_Grid(I).X, Graph->Yorg() + 5, Label));
  }
  for (int32_t I = 1; I <= Graph->Nb_YGrid(); ++I) {
    const std::string& Label = Case.X_Labels[I - 1];
    int Left = Graph->Xorg() - 10 - Text_Width(Label, Graph->Font_Height());
    EXPECT_TRUE(Text_At(Left, Graph->Y_grid(I).Y - Half, Label));
  }
  EXPECT_EQ(TXY_Graph_V4::Legend_Power(Case.Fact), Case.Power);
  EXPECT_TRUE(Text_At(0, 0, Case.Power));
  int Legend_Left = End() + 10 - Text_Width(Case.Power, Graph->Font_Height());
  EXPECT_TRUE(Text_At(Legend_Left, Graph->Yorg() + 5 + Graph->Font_Height(), Case.Power));
}

INSTANTIATE_TEST_SUITE_P(
    XY_Graph, Tick_Test,
    ::testing::Values(
        TTick_Case{"Zero_To_100",
                   0,
                   100,
                   20,
                   1,
                   {"0", "200", "400", "600", "800", "1000"},
                   5,
                   "   10**-1"},
        TTick_Case{
            "One_To_1000", 1, 1000, 200, 2, {"200", "400", "600", "800", "1000"}, 4, "   10**0"},
        TTick_Case{"Signed_16_Bits",
                   -32768,
                   32767,
                   10000,
                   4,
                   {"-300", "-200", "-100", "0", "100", "200", "300"},
                   7,
                   "   10**2"},
        TTick_Case{"Zero_To_Half",
                   0,
                   0.5,
                   0.1,
                   -2,
                   {"0", "1000", "2000", "3000", "4000", "5000"},
                   5,
                   "   10**-4"},
        TTick_Case{"Minus_One_To_One",
                   -1,
                   1,
                   0.3,
                   -1,
                   {"-900", "-600", "-300", "0", "300", "600", "900"},
                   7,
                   "   10**-3"},
        TTick_Case{"Zero_To_17_4",
                   0,
                   17.4,
                   2,
                   0,
                   {"0", "200", "400", "600", "800", "1000", "1200", "1400", "1600"},
                   9,
                   "   10**-2"},
        TTick_Case{"Zero_To_One",
                   0,
                   1,
                   0.2,
                   -1,
                   {"0", "200", "400", "600", "800", "1000"},
                   5,
                   "   10**-3"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A graph with both axes forced to 0..100 and curves away from the axes.
class Layout_Test : public XY_Graph_Test {
protected:
  void SetUp() override {
    XY_Graph_Test::SetUp();
    Graph->Set_AutoScale_X(false);
    Graph->Set_AutoScale_Y(false);
    Graph->Set_Titre("Run 7");
    Graph->Set_Legende_X("Gate");
    Graph->Set_Legende_Y("IQ");
  }
  // Rows and columns of the ticks, where grid lines cross.
  std::set<int> Tick_Rows() const {
    std::set<int> Rows;
    for (int32_t I = 1; I <= Graph->Nb_YGrid(); ++I)
      Rows.insert(Graph->Y_grid(I).Y);
    return Rows;
  }
  std::set<int> Tick_Columns() const {
    std::set<int> Columns;
    for (int32_t I = 1; I <= Graph->Nb_XGrid(); ++I)
      Columns.insert(Graph->X_Grid(I).X);
    return Columns;
  }
};

TEST_F(Layout_Test, Axes_Arrowheads_Ticks_Grid_Texts_And_Curves_Stand_Where_The_Layout_Says) {
  Plot({{10, 20, 30}, {10, 30, 10}}, 1, clBlue);
  Settle();
  const int Xorg = Graph->Xorg();
  const int Yorg = Graph->Yorg();
  const int Font = Graph->Font_Height();
  // The layout: room for the labels left of and below the axes, and for a line of text above.
  EXPECT_EQ(Font, 12);
  EXPECT_EQ(Xorg, Text_Width("1000", Font) + 10);
  EXPECT_EQ(Graph->Lg_Axe_X(), 500 - 2 * Text_Width("1000", Font) - Font - 10);
  EXPECT_EQ(Graph->Lg_Axe_Y(), 300 - 10 - 4 * Font - 10);
  EXPECT_EQ(Top(), 5 + 10 + Font);
  EXPECT_EQ(At(Graph->Width() - 1, Graph->Height() - 1), clWhite);

  // Axes.
  for (int Y = Top(); Y <= Yorg; ++Y)
    ASSERT_EQ(At(Xorg, Y), clBlack) << "Y axis at " << Y;
  for (int X = Xorg; X <= End(); ++X)
    ASSERT_EQ(At(X, Yorg), clBlack) << "X axis at " << X;
  // Outlined arrowheads, their tips a tick's length beyond the axes.
  for (TPoint P : {Point(Xorg, Top() - 10), Point(Xorg - 5, Top()), Point(Xorg + 5, Top()),
                   Point(End() + 10, Yorg), Point(End(), Yorg - 5), Point(End(), Yorg + 4)})
    EXPECT_EQ(At(P.X, P.Y), clBlack) << P.X << ", " << P.Y;
  for (TPoint P : {Point(Xorg, Top() - 5), Point(Xorg, Top() - 11), Point(End() + 5, Yorg),
                   Point(End() + 11, Yorg)})
    EXPECT_EQ(At(P.X, P.Y), clWhite) << P.X << ", " << P.Y;

  // Ticks at 0, 20 ... on X (100 included) and on Y (100 left out), with grid lines from them.
  ASSERT_EQ(Graph->Nb_XGrid(), 6);
  ASSERT_EQ(Graph->Nb_YGrid(), 5);
  for (int32_t I = 1; I <= 6; ++I) {
    const int P = Px(20.0 * (I - 1));
    EXPECT_EQ(Graph->X_Grid(I), Point(P, Yorg - 5));
    EXPECT_EQ(At(P, Yorg + 4), clBlack);
    EXPECT_EQ(At(P, Yorg - 4), clBlack);
  }
  for (int32_t I = 1; I <= 5; ++I) {
    const int P = Py(20.0 * (I - 1));
    EXPECT_EQ(Graph->Y_grid(I), Point(Xorg + 5, P));
    EXPECT_EQ(At(Xorg - 5, P), clBlack);
    EXPECT_EQ(At(Xorg + 4, P), clBlack);
    EXPECT_EQ(At(Xorg - 6, P), clWhite);
  }
  // Grid lines: one dot every 5 pixels, clear of the curve in the upper right.
  const std::set<int> Rows = Tick_Rows();
  const std::set<int> Columns = Tick_Columns();
  const int Row = Py(60);
  for (int X = Xorg + 5; X < End() + 5; ++X) {
    if (!Columns.contains(X)) {
      ASSERT_EQ(At(X, Row), (X - Xorg - 5) % 5 == 0 ? clBlack : clWhite) << "row dot " << X;
    }
  }
  const int Column = Px(80);
  for (int Y = Yorg - 5; Y > Top() - 5; --Y) {
    if (!Rows.contains(Y)) {
      ASSERT_EQ(At(Column, Y), (Yorg - 5 - Y) % 5 == 0 ? clBlack : clWhite) << "column dot " << Y;
    }
  }

  // Texts: labels beside their ticks, title centred, legends with their power of ten.
  EXPECT_TRUE(Text_At(Px(100), Yorg + 5, "1000"));
  EXPECT_TRUE(Text_At(Px(0), Yorg + 5, "0"));
  EXPECT_TRUE(Text_At(Xorg - 10 - Text_Width("800", Font), Py(80) - Font / 2, "800"));
  EXPECT_TRUE(Text_At(Graph->Width() / 2 - Text_Width("Run 7", Font) / 2, 0, "Run 7"));
  EXPECT_TRUE(
      Text_At(End() + 10 - Text_Width("Gate   10**-1", Font), Yorg + 5 + Font, "Gate   10**-1"));
  EXPECT_TRUE(Text_At(0, 0, "IQ   10**-1"));

  // The curve joins its points and leaves out the last one, as polylines do.
  EXPECT_EQ(At(Px(10), Py(10)), clBlue);
  EXPECT_EQ(At(Px(20), Py(30)), clBlue);
  EXPECT_NE(At(Px(30), Py(10)), clBlue);
  EXPECT_TRUE(At(Px(30) - 1, Py(10) - 1) == clBlue || At(Px(30), Py(10) - 1) == clBlue);
}

TEST_F(Layout_Test, A_Later_Curve_Is_Drawn_Over_An_Earlier_One) {
  const TSeries Same = {{10, 50, 90}, {20, 70, 40}};
  Plot(Same, 1, clBlue);
  Plot(Same, 2, clRed);
  Settle();
  EXPECT_EQ(Count(clBlue), 0);
  EXPECT_EQ(At(Px(10), Py(20)), clRed);
}

TEST_F(Layout_Test, Erasing_Draws_The_Ground_Over_The_Curve_And_Restores_Only_The_Grid_Dots) {
  // Curve 1 runs along the grid line of 40, curve 2 crosses it.
  Plot({{10, 90}, {40, 40}}, 1, clBlue);
  Plot({{50, 50}, {10, 90}}, 2, clRed);
  Settle();
  const int Row = Py(40);
  ASSERT_EQ(At(Px(30), Row), clBlue);
  ASSERT_EQ(At(Px(50), Row), clRed);
  const int Paints = Graph->Paints;
  Graph->Erase_Curve(1);
  // At once, without a paint.
  EXPECT_EQ(Graph->Paints, Paints);
  EXPECT_EQ(Count(clBlue), 0);
  const int First_Dot = Graph->Xorg() + 5;
  const std::set<int> Columns = Tick_Columns();
  const bool Crossing_Dots = (Graph->Yorg() - 5 - Row) % 5 == 0;
  for (int X = Px(10); X < Px(90); ++X) {
    bool Dot = (X - First_Dot) % 5 == 0 || (Crossing_Dots && Columns.contains(X));
    ASSERT_EQ(At(X, Row), Dot ? clBlack : clWhite) << X;
  }
  EXPECT_FALSE(Graph->XY_Curves(1).Show);
  EXPECT_NE(Graph->XY_Curves(1).Ptr_X, nullptr);

  // Shown again as it was, without a new plot.
  Graph->Show_Curve(1);
  Settle();
  EXPECT_EQ(At(Px(30), Row), clBlue);
  EXPECT_EQ(At(Px(50), Row), clRed);
  EXPECT_EQ(Scale_Changes, 2);

  // Removing drops the data: showing it again brings nothing back.
  Graph->Remove_Curve(2);
  EXPECT_EQ(Count(clRed), 0);
  EXPECT_EQ(Graph->XY_Curves(2).Ptr_X, nullptr);
  Graph->Show_Curve(2);
  Graph->Repaint();
  EXPECT_EQ(Count(clRed), 0);
  EXPECT_EQ(At(Px(30), Row), clBlue);

  Graph->Remove_All();
  EXPECT_EQ(Count(clBlue), 0);
  EXPECT_EQ(Graph->XY_Curves(1).Ptr_X, nullptr);
}

TEST_F(Layout_Test, Without_Grid_No_Dots_Are_Drawn_Or_Restored) {
  Plot({{10, 90}, {40, 40}}, 1, clBlue);
  Graph->Set_WithGrid(false);
  Settle();
  EXPECT_EQ(Graph->Nb_XGrid(), 0);
  EXPECT_EQ(Graph->Nb_YGrid(), 0);
  Graph->Erase_Curve(1);
  // Above the X ticks.
  for (int Y = Top() + 1; Y < Graph->Yorg() - 4; ++Y)
    for (int X = Graph->Xorg() + 5; X < End(); ++X)
      ASSERT_EQ(At(X, Y), clWhite) << X << ", " << Y;
}

// A line from a point to itself sets no pixel: a lone point needs a mark of its own.
TEST_F(Layout_Test, A_Lone_Point_Shows_As_A_Marker_And_A_Curve_Outside_The_X_Range_Leaves_None) {
  Plot({{50}, {50}}, 1, clBlue);
  Plot({{150, 200}, {20, 60}}, 2, clRed);
  // Points that all fall on one pixel are one point on the screen.
  Plot({{50, 50, 50}, {50, 50, 50}}, 3, clGreen);
  Settle();
  ASSERT_EQ(Graph->XY_Curves(1).Nb_Pixels, 1);
  EXPECT_EQ(Graph->XY_Curves(2).Nb_Pixels, 0);
  EXPECT_EQ(Count(clRed), 0);
  // A 7 x 7 square on the point: curve 3 drawn over curve 1.
  const TPoint P = Graph->XY_Curves(1).XY_Pixels[0];
  EXPECT_EQ(Count(clGreen), 49);
  for (int Y = P.Y - 3; Y <= P.Y + 3; ++Y)
    for (int X = P.X - 3; X <= P.X + 3; ++X)
      EXPECT_EQ(At(X, Y), clGreen) << X << ", " << Y;
  Graph->Remove_Curve(3);
  EXPECT_EQ(Count(clGreen), 0);
  EXPECT_EQ(Count(clBlue), 0) << "erasing curve 3 took curve 1's marker with it";
  Graph->Repaint();
  EXPECT_EQ(Count(clBlue), 49);
  Graph->Remove_Curve(1);
  EXPECT_EQ(Count(clBlue), 0);
}

// Windows narrower than the resolution of their values, as repeated zooms reach.
struct TDeep_Case {
  const char* Name;
  double Vmin;
  int Ulps;
};

void PrintTo(const TDeep_Case& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Deep_Zoom_Test : public XY_Graph_Test, public ::testing::WithParamInterface<TDeep_Case> {};

TEST_P(Deep_Zoom_Test, The_Tick_Loops_End_And_Store_At_Most_Ten_Grid_Lines) {
  const TDeep_Case& Case = GetParam();
  double Vmax = Case.Vmin;
  for (int I = 0; I < Case.Ulps; ++I)
    Vmax = std::nextafter(Vmax, INFINITY);
  Graph->Set_AutoScale_X(false);
  Graph->Set_AutoScale_Y(false);
  Graph->Set_Vmax_X(Vmax);
  Graph->Set_Vmin_X(Case.Vmin);
  Graph->Set_Vmax_Y(Vmax);
  Graph->Set_Vmin_Y(Case.Vmin);
  Plot({{Case.Vmin, Vmax}, {Case.Vmin, Vmax}}, 1);
  Graph->Repaint();
  EXPECT_GE(Graph->Nb_XGrid(), 1);
  EXPECT_LE(Graph->Nb_XGrid(), Nb_Max_Lignes_Grid);
  EXPECT_GE(Graph->Nb_YGrid(), 1);
  EXPECT_LE(Graph->Nb_YGrid(), Nb_Max_Lignes_Grid);
  EXPECT_EQ(At(Graph->Xorg(), Top() - 10), clBlack);
}

INSTANTIATE_TEST_SUITE_P(XY_Graph, Deep_Zoom_Test,
                         ::testing::Values(TDeep_Case{"Step_Below_Half_An_Ulp", 1e6, 2},
                                           TDeep_Case{"Step_Of_About_An_Ulp", 1e6, 8},
                                           TDeep_Case{"Near_One", 1.0, 3},
                                           TDeep_Case{"Labels_Beyond_64_Bits", 1e15, 4},
                                           TDeep_Case{"Negative", -3e5, 5}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
