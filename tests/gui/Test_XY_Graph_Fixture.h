// Helpers of the XY graph tests: a graph on a shown form that counts its paints and its
// OnScaleX_Change events, series makers, and pixel and text checks on its surface.
#pragma once

#include "Drawn_Text.h"
#include "Gui_Fixture.h"

#include "controls/XY_Graph_V4.h"
#include "platform/gui/Bitmap.h"

#include <cmath>
#include <string>
#include <vector>

class TProbe_Graph : public TXY_Graph_V4 {
public:
  using TXY_Graph_V4::TXY_Graph_V4;
  int Paints = 0;

protected:
  void Paint() override {
    ++Paints;
    TXY_Graph_V4::Paint();
  }
};

struct TSeries {
  std::vector<double> X;
  std::vector<double> Y;
};

// X = First, First + 1, ... with Y from the index.
template <class F> TSeries Series(int Count, double First, F Y_Of) {
  TSeries S;
  for (int I = 0; I < Count; ++I) {
    S.X.push_back(First + I);
    S.Y.push_back(Y_Of(I));
  }
  return S;
}

class XY_Graph_Test : public Gui_Test {
protected:
  void SetUp() override {
    Gui_Test::SetUp();
    Form->SetBounds(0, 0, 1400, 800);
    Graph = new TProbe_Graph(Form);
    Graph->SetBounds(20, 20, 500, 300);
    Graph->Set_Ground_Color(clWhite);
    Graph->Set_Parent(Form);
    Graph->Set_OnScaleX_Change([this](TObject* Sender) {
      EXPECT_EQ(Sender, Graph);
      ++Scale_Changes;
    });
    ASSERT_TRUE(Wait_For([&] { return Graph->Paints > 0; }));
  }

  void Plot(const TSeries& S, int32_t No_Curve, TColor Color = clBlue) {
    Graph->Plot(S.X.data(), S.Y.data(), static_cast<int32_t>(S.X.size()), No_Curve, Color);
  }
  // Runs the paint that the last change asked for.
  void Settle() {
    int Before = Graph->Paints;
    Wait_For([&] { return Graph->Paints > Before; });
  }
  // Widens the graph until its X axis is Length pixels long under the current limits.
  void Fit_X_Axis(int Length) {
    for (int Try = 0; Try < 5 && Graph->Lg_Axe_X() != Length; ++Try) {
      Graph->Set_Width(Graph->Width() + Length - Graph->Lg_Axe_X());
      Graph->RePlot();
    }
    Settle();
  }
  TColor At(int X, int Y) const { return Rgb_To_Color(Graph->Surface().pixel(X, Y)); }
  int Count(TColor Color) const {
    int N = 0;
    for (int Y = 0; Y < Graph->Height(); ++Y)
      for (int X = 0; X < Graph->Width(); ++X)
        N += At(X, Y) == Color;
    return N;
  }
  // The point's pixel under the current limits and layout.
  int Px(double X) const {
    return Graph->Xorg() +
           static_cast<int>(std::nearbyint(Graph->Lg_Axe_X() * (X - Graph->Vmin_X()) /
                                           (Graph->Vmax_X() - Graph->Vmin_X())));
  }
  int Py(double Y) const {
    return Graph->Yorg() -
           static_cast<int>(std::nearbyint(Graph->Lg_Axe_Y() * (Y - Graph->Vmin_Y()) /
                                           (Graph->Vmax_Y() - Graph->Vmin_Y())));
  }
  int Top() const { return Graph->Yorg() - Graph->Lg_Axe_Y(); }
  int End() const { return Graph->Xorg() + Graph->Lg_Axe_X(); }

  // Whether Text shows with its cell's top-left corner at (X, Y), black on white, exactly as the
  // graph's font draws it.
  ::testing::AssertionResult Text_At(int X, int Y, const std::string& Text) const {
    return Text_Drawn_At(Graph->Surface(), Graph->Font_Height(), X, Y, Text);
  }

  TProbe_Graph* Graph = nullptr;
  int Scale_Changes = 0;
};
