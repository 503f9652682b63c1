// The graph's gestures with a real mouse: zoom, slide, double click, and the mouse capture that
// must hold while a button is down even when the graph hides and shows itself.
#include "Viewer_On_X.h"

#include <tuple>

namespace {

// The plotting area and the sliding band of the graph on a picture, found from its axes.
struct TGraph_Areas {
  int Axis_Row = -1;
  int Axis_Left = 0, Axis_Right = 0;
  TX_Rect Plot() const { return {Axis_Left + 1, 40, Axis_Right - Axis_Left - 1, Axis_Row - 40}; }
  // The row of the X tick labels, inside the sliding band.
  int Band_Row() const { return Axis_Row + 16; }
};

TGraph_Areas Graph_Areas(const TX_Image& Picture, const TX_Rect& Graph) {
  TGraph_Areas A;
  A.Axis_Row = X_Axis_Row(Picture, Graph);
  std::tie(A.Axis_Left, A.Axis_Right) = Black_Run(Picture, A.Axis_Row, Graph);
  return A;
}

// How many rows the curves span in an area.
int Curve_Rows(const TX_Image& Picture, const TX_Rect& Area) {
  int First = -1, Last = -1;
  for (int Y = Area.Top; Y < Area.Bottom(); ++Y)
    if (Curve_Pixels(Picture, {Area.Left, Y, Area.Width, 1}) > 0) {
      First = First < 0 ? Y : First;
      Last = Y;
    }
  return First < 0 ? 0 : Last - First + 1;
}

} // namespace

class Graph_On_X_Test : public Viewer_On_X_Test {
protected:
  void SetUp() override {
    Viewer_On_X_Test::SetUp();
    Start_With_Sample_Open();
    Display_Values();
    // With every part of the display drawn.
    Shown = Barrier();
    Graph = Layout().Graph();
    Areas = Graph_Areas(Shown, Graph);
    ASSERT_GT(Areas.Axis_Row, 0) << "no X axis on the screen";
  }

  TX_Image Shown;
  TX_Rect Graph;
  TGraph_Areas Areas;
};

// Where a step expects that nothing changes, a barrier (a click on a save button, whose mark is
// waited for) follows it: the program took the step's events before the barrier's.

TEST_F(Graph_On_X_Test, A_Double_Click_Leaves_No_Rubber_Band_And_Later_Clicks_Zoom_Nothing) {
  const TX_Rect Plot = Areas.Plot();
  const int X0 = Middle_X(Plot), Y0 = Middle_Y(Plot);
  X->Double_Click(X0, Y0);
  const TX_Image After_Double_Click = Barrier("x_graph_double_click");
  // Automatic scaling was already on: the graph shows what it showed, but for the trace that
  // the last press's rectangle left where its release erased it.
  EXPECT_EQ(After_Double_Click.Differences(Shown, Graph),
            After_Double_Click.Differences(Shown, {X0 - 1, Y0 - 1, 5, 5}));

  // No button is held: moving the mouse draws nothing.
  X->Move(X0 + 120, Y0 + 60);
  X->Move(X0 + 150, Y0 + 80);
  EXPECT_EQ(Barrier("x_graph_hover_after_double_click").Differences(After_Double_Click, Graph), 0);

  // A click left of the Y axis does nothing.
  X->Click(Graph.Left + 5, Y0);
  const TX_Image After_Margin_Click = Barrier("x_graph_margin_click");
  EXPECT_EQ(After_Margin_Click.Differences(After_Double_Click, Graph), 0);

  // A click in the plotting area draws a tiny rectangle that its release erases: no zoom.
  X->Click(X0 - 100, Y0 - 50);
  const TX_Image After_Click = Barrier("x_graph_plot_click");
  EXPECT_EQ(After_Click.Differences(After_Margin_Click, Graph),
            After_Click.Differences(After_Margin_Click, {X0 - 101, Y0 - 51, 5, 5}));
}

TEST_F(Graph_On_X_Test, A_Right_Press_During_A_Slide_Leaves_No_Slide_Running) {
  // Zoom first, so that the X window is narrower than the data and can slide.
  const TX_Rect Plot = Areas.Plot();
  X->Drag(Plot.Left + Plot.Width / 4, Plot.Top + 20, Plot.Left + Plot.Width / 2,
          Plot.Bottom() - 20);
  const TX_Image Zoomed = Barrier("x_graph_zoomed");
  ASSERT_GT(Zoomed.Differences(Shown, Graph), 0) << "the zoom did not change the graph";

  const int Band = Areas.Band_Row();
  const TX_Rect Labels{Graph.Left, Areas.Axis_Row + 2, Graph.Width, 30};
  X->Move(Middle_X(Plot), Band);
  X->Press(TX_Button::Left);
  X->Move(Middle_X(Plot) - 60, Band);
  X->Move(Middle_X(Plot) - 120, Band);
  const TX_Image Slid = Look_Until(
      "the slide moves the X labels",
      [&](const TX_Image& P, const TViewer_Layout&) { return P.Differences(Zoomed, Labels) > 0; },
      "x_graph_slid");
  // The right button applies the rectangle's Y range, far wider than what the slid window holds
  // (which filled the plot's height): the graph hides and shows itself with flatter curves.
  X->Press(TX_Button::Right);
  X->Release(TX_Button::Right);
  const int Slid_Rows = Curve_Rows(Slid, Plot);
  ASSERT_GT(Slid_Rows, Plot.Height / 2);
  Look_Until(
      "the graph back with the rectangle's Y range: curves on half the height or less",
      [&](const TX_Image& P, const TViewer_Layout&) {
        const int Rows = Curve_Rows(P, Plot);
        return X_Axis_Row(P, Graph) == Areas.Axis_Row && Rows > 0 && Rows <= Slid_Rows / 2;
      },
      "x_graph_right_press_in_slide");
  // The left button comes up outside the graph, over the command area.
  X->Move(Middle_X(Plot) - 120, Layout().Command_Area().Top + 150);
  X->Release(TX_Button::Left);
  const TX_Image Released = Barrier();

  // Hovering over the graph and its sliding band must not slide anything.
  X->Move(Middle_X(Plot) + 100, Band);
  X->Move(Middle_X(Plot) + 200, Band);
  X->Move(Middle_X(Plot), Middle_Y(Plot));
  EXPECT_EQ(Barrier("x_graph_hover_after_slide").Differences(Released, Graph), 0);
}

TEST_F(Graph_On_X_Test, A_Rubber_Band_Zooms_And_A_Slide_Follows_The_Mouse) {
  const TX_Rect Plot = Areas.Plot();
  // While the button is down, the red dashed rectangle follows the mouse.
  X->Move(Plot.Left + 100, Plot.Top + 30);
  X->Press(TX_Button::Left);
  X->Move(Plot.Left + 200, Plot.Top + 150);
  X->Move(Plot.Left + 300, Plot.Bottom() - 30);
  const TX_Rect Edge{Plot.Left + 100, Plot.Top + 30, 201, 1};
  const TX_Rect Right_Edge{Plot.Left + 300, Plot.Top + 30, 1, Plot.Height - 60};
  const TX_Image Band = Look_Until(
      "the rubber band's right edge at the mouse",
      [&](const TX_Image& P, const TViewer_Layout&) {
        return P.Count(Right_Edge, Rgb_Curve_Q) > Right_Edge.Height / 4;
      },
      "x_graph_rubber_band");
  EXPECT_GT(Band.Count(Edge, Rgb_Curve_Q), 60) << "no red dashed top edge";
  X->Release(TX_Button::Left);
  // The X labels changed and the rectangle is gone.
  const TX_Rect Labels{Graph.Left, Areas.Axis_Row + 2, Graph.Width, 30};
  const TX_Image Zoomed = Look_Until(
      "the zoom changes the X labels",
      [&](const TX_Image& P, const TViewer_Layout&) { return P.Differences(Shown, Labels) > 0; },
      "x_graph_zoom");
  EXPECT_LT(Zoomed.Count(Edge, Rgb_Curve_Q), 20);

  // Sliding left shows higher X: the labels move left with the mouse.
  X->Drag(Middle_X(Plot), Areas.Band_Row(), Middle_X(Plot) - 150, Areas.Band_Row());
  const TX_Image Slid = Barrier("x_graph_slide");
  EXPECT_GT(Slid.Differences(Zoomed, Labels), 0);
  // After the release, the mouse moves freely.
  X->Move(Middle_X(Plot) + 100, Areas.Band_Row());
  EXPECT_EQ(Barrier().Differences(Slid, Graph), 0);
}

TEST_F(Graph_On_X_Test, After_A_Resize_The_Curves_Fit_The_New_Axes) {
  for (auto [W, H] : {std::pair{700, 800}, std::pair{1000, 950}}) {
    const TX_Image Picture = Resize_Window(W, H);
    TX_Session::Review(Picture, "x_graph_resized_" + std::to_string(W));
    const TX_Rect New_Graph = TViewer_Layout{W, H}.Graph();
    const TGraph_Areas A = Graph_Areas(Picture, New_Graph);
    ASSERT_GT(A.Axis_Row, 0);
    // The axis spans the new width (its arrow ends short of the graph's edge by the margin).
    EXPECT_GT(A.Axis_Right, New_Graph.Right() - 80) << W << " x " << H;
    // Nothing of the curves below the X axis or right of its end.
    EXPECT_EQ(Curve_Pixels(Picture, {New_Graph.Left, A.Axis_Row + 1, New_Graph.Width,
                                     New_Graph.Bottom() - A.Axis_Row - 1}),
              0)
        << W << " x " << H;
    EXPECT_EQ(Curve_Pixels(Picture, {A.Axis_Right + 1, New_Graph.Top,
                                     New_Graph.Right() - A.Axis_Right - 1, New_Graph.Height}),
              0)
        << W << " x " << H;
    // And they use the width of the new axis.
    EXPECT_GT(Curve_Pixels(Picture, {A.Axis_Right - 30, New_Graph.Top, 30, A.Axis_Row}), 0)
        << W << " x " << H;
  }
}

TEST_F(Graph_On_X_Test, The_Wheel_Zooms_About_The_Pointer_Whose_Values_Show_In_The_Corner) {
  const TX_Rect Plot = Areas.Plot();
  const int Px = Plot.Left + Plot.Width / 3, Py = Middle_Y(Plot);
  // The top right corner of the graph, right of the title's place.
  const TX_Rect Corner{Graph.Left + Graph.Width * 2 / 3, Graph.Top, Graph.Width / 3, 20};
  const auto Written = [&](const TX_Image& P) { return P.Count(Corner, Rgb_Black) > 20; };
  ASSERT_FALSE(Written(Shown));
  X->Move(Px, Py);
  const TX_Image Told = Look_Until(
      "the values under the pointer in the graph's top right corner",
      [&](const TX_Image& P, const TViewer_Layout&) { return Written(P); }, "x_graph_readout");
  const TX_Rect Labels{Graph.Left, Areas.Axis_Row + 2, Graph.Width, 30};
  X->Wheel(Px, Py, true);
  const TX_Image Zoomed = Look_Until(
      "the wheel zooms the X axis: its labels change",
      [&](const TX_Image& P, const TViewer_Layout&) { return P.Differences(Told, Labels) > 0; },
      "x_graph_wheel");
  // About the pointer: the values under it are the same, and so is what the corner says.
  EXPECT_EQ(Zoomed.Differences(Told, Corner), 0);
  EXPECT_LT(Curve_Pixels(Zoomed, Plot), Curve_Pixels(Told, Plot)) << "fewer, wider curves";

  // With Ctrl, the Y axis: the labels left of it change.
  const TX_Rect Y_Labels{Graph.Left, Graph.Top + 25, Areas.Axis_Left - Graph.Left,
                         Areas.Axis_Row - Graph.Top - 25};
  X->Hold_Key("Control_L", true);
  X->Wheel(Px, Py, true);
  X->Hold_Key("Control_L", false);
  Look_Until(
      "Ctrl and the wheel zoom the Y axis: its labels change",
      [&](const TX_Image& P, const TViewer_Layout&) { return P.Differences(Zoomed, Y_Labels) > 0; },
      "x_graph_wheel_y");

  // Away from the graph, the corner is clear again.
  X->Move(Middle_X(Graph), Layout().Command_Area().Top + 150);
  Look_Until("the corner is clear once the pointer left the graph",
             [&](const TX_Image& P, const TViewer_Layout&) { return !Written(P); });
}
