// The XY graph's mouse gestures, made with the mouse on a graph whose X axis is 400 pixels long
// and shows 0 to 100: zoom, slide, right press, double click, and what each one reports.
#include "Test_XY_Graph_Fixture.h"

#include <QApplication>
#include <QWheelEvent>
#include <cmath>
#include <ostream>

namespace {

class Mouse_Test : public XY_Graph_Test {
protected:
  void SetUp() override {
    XY_Graph_Test::SetUp();
    Plot(Series(101, 0, [](int I) { return I % 2 ? 1.0 : 0.0; }), 1);
    Fit_X_Axis(400);
    ASSERT_EQ(Graph->Lg_Axe_X(), 400);
    X0 = Graph->Xorg();
    Y1 = Graph->Yorg() - 150;
    Band = Graph->Yorg() + 20;
    ASSERT_LT(Band, Graph->Height());
    Scale_Changes = 0;
  }

  void Press(int X, int Y, Qt::MouseButton Button = Qt::LeftButton) {
    QTest::mousePress(Graph, Button, {}, QPoint(X, Y));
  }
  void Move(int X, int Y) { QTest::mouseMove(Graph, QPoint(X, Y)); }
  void Release(int X, int Y, Qt::MouseButton Button = Qt::LeftButton) {
    QTest::mouseRelease(Graph, Button, {}, QPoint(X, Y));
  }
  // The mouse as the window system moves it: Qt picks the receiver, and the control that took
  // the press keeps the mouse while the button is held.
  QPoint On_Form(int X, int Y) const { return Graph->mapTo(Form, QPoint(X, Y)); }
  void System_Press(int X, int Y) {
    QTest::mousePress(Form->windowHandle(), Qt::LeftButton, {}, On_Form(X, Y));
  }
  void System_Move(int X, int Y) { QTest::mouseMove(Form->windowHandle(), On_Form(X, Y)); }
  void System_Release(int X, int Y) {
    QTest::mouseRelease(Form->windowHandle(), Qt::LeftButton, {}, On_Form(X, Y));
  }
  void Drag(QPoint From, QPoint To) {
    Press(From.x(), From.y());
    Move(To.x(), To.y());
    Release(To.x(), To.y());
  }
  // The X window 25 to 50, by a rectangle from 100 to 200 pixels along the axis.
  void Zoom_To_25_50() {
    Drag(QPoint(X0 + 100, Y1), QPoint(X0 + 200, Y1 + 40));
    Settle();
    ASSERT_EQ(Graph->Vmin_X(), 25);
    ASSERT_EQ(Graph->Vmax_X(), 50);
    ASSERT_EQ(Graph->Lg_Axe_X(), 400);
    Scale_Changes = 0;
  }
  void Expect_X_Window(double Vmin, double Vmax) {
    EXPECT_DOUBLE_EQ(Graph->Vmin_X(), Vmin);
    EXPECT_DOUBLE_EQ(Graph->Vmax_X(), Vmax);
  }

  int X0 = 0;   // the origin's x
  int Y1 = 0;   // a row inside the plotting area
  int Band = 0; // a row in the sliding band, below the X labels' top
};

struct TDrag_Case {
  const char* Name;
  int From_X;
  int From_Dy;
  int To_X;
  int To_Dy;
};

void PrintTo(const TDrag_Case& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Zoom_Test : public Mouse_Test, public ::testing::WithParamInterface<TDrag_Case> {};

TEST_P(Zoom_Test, A_Rectangle_Zooms_X_While_Y_Stays_Automatic_Over_All_Points) {
  const TDrag_Case& Case = GetParam();
  const QPoint From(X0 + Case.From_X, Y1 + Case.From_Dy);
  const QPoint To(X0 + Case.To_X, Y1 + Case.To_Dy);
  Press(From.x(), From.y());
  Move(To.x(), To.y());
  // The rubber band shows while the button is held.
  EXPECT_EQ(At(From.x(), From.y()), clRed);
  EXPECT_EQ(Scale_Changes, 0);
  Release(To.x(), To.y());
  Expect_X_Window(25, 50);
  EXPECT_FALSE(Graph->AutoScale_X());
  EXPECT_TRUE(Graph->AutoScale_Y());
  EXPECT_EQ(Graph->Vmin_Y(), 0);
  EXPECT_EQ(Graph->Vmax_Y(), 1);
  EXPECT_EQ(Scale_Changes, 1);
  // Repainted in full: the band is gone, the curve fills the new window.
  Settle();
  EXPECT_EQ(Count(clRed), 0);
  EXPECT_EQ(Graph->XY_Curves(1).Nb_Pixels, 26);
}

INSTANTIATE_TEST_SUITE_P(XY_Graph, Zoom_Test,
                         ::testing::Values(TDrag_Case{"Left_To_Right", 100, 0, 200, 40},
                                           TDrag_Case{"Right_To_Left", 200, 40, 100, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Mouse_Test, A_Rectangle_Too_Small_Zooms_Nothing_And_Leaves_A_Ground_Trace) {
  const QImage Before = Graph->Surface().copy();
  Press(X0 + 100, Y1);
  Move(X0 + 110, Y1 + 40);
  Release(X0 + 110, Y1 + 40);
  Application->ProcessMessages();
  Expect_X_Window(0, 100);
  EXPECT_TRUE(Graph->AutoScale_X());
  EXPECT_EQ(Scale_Changes, 0);
  EXPECT_EQ(Count(clRed), 0);
  // Where the curve crossed the rectangle's edges the ground shows until the next repaint.
  int Wiped = 0;
  for (int Y = Y1; Y <= Y1 + 40; ++Y)
    for (int X = X0 + 100; X <= X0 + 110; ++X) {
      const bool On_Edge = Y == Y1 || Y == Y1 + 40 || X == X0 + 100 || X == X0 + 110;
      const bool Was_Curve = Rgb_To_Color(Before.pixel(X, Y)) == clBlue;
      if (!Was_Curve)
        continue;
      if (At(X, Y) == clWhite)
        ++Wiped;
      else
        ASSERT_FALSE(On_Edge) << X << ", " << Y;
    }
  EXPECT_GT(Wiped, 0);
  // Away from the graph, the pointer leaves no read-out of its values behind.
  QEvent Leave(QEvent::Leave);
  QApplication::sendEvent(Graph, &Leave);
  Graph->Repaint();
  EXPECT_TRUE(Graph->Surface() == Before);
}

TEST_F(Mouse_Test, A_Right_Press_Shows_The_Rectangle_Height_And_A_Double_Click_Frees_Both_Axes) {
  // The rectangle's rows in values, under the layout of the zoom.
  const double Lg_Y = Graph->Lg_Axe_Y();
  const double Low = (Graph->Yorg() - (Y1 + 40)) / Lg_Y;
  const double High = (Graph->Yorg() - Y1) / Lg_Y;
  Zoom_To_25_50();
  Press(X0 + 50, Y1 + 80, Qt::RightButton);
  Release(X0 + 50, Y1 + 80, Qt::RightButton);
  EXPECT_FALSE(Graph->AutoScale_X());
  EXPECT_FALSE(Graph->AutoScale_Y());
  Expect_X_Window(25, 50);
  EXPECT_DOUBLE_EQ(Graph->Vmin_Y(), Low);
  EXPECT_DOUBLE_EQ(Graph->Vmax_Y(), High);
  EXPECT_EQ(Scale_Changes, 0);

  // The platform's press, release, double click and press, then the last release.
  int Double_Clicks = 0;
  Graph->OnDblClick = [&](TObject*) { ++Double_Clicks; };
  QTest::mouseClick(Graph, Qt::LeftButton, {}, QPoint(X0 + 50, Y1));
  QTest::mouseDClick(Graph, Qt::LeftButton, {}, QPoint(X0 + 50, Y1));
  Release(X0 + 50, Y1);
  EXPECT_TRUE(Graph->AutoScale_X());
  EXPECT_TRUE(Graph->AutoScale_Y());
  Expect_X_Window(0, 100);
  EXPECT_EQ(Graph->Vmin_Y(), 0);
  EXPECT_EQ(Graph->Vmax_Y(), 1);
  EXPECT_EQ(Scale_Changes, 1);
  EXPECT_EQ(Double_Clicks, 0);
  Settle();
  EXPECT_EQ(Count(clRed), 0);
  // No rectangle is left in progress.
  Move(X0 + 150, Y1 + 60);
  EXPECT_EQ(Count(clRed), 0);
}

TEST_F(Mouse_Test, A_Slide_Moves_The_Window_With_The_Mouse_And_Rescales_Y_To_It) {
  Zoom_To_25_50();
  Press(X0 + 300, Band);
  Move(X0 + 260, Band);
  Expect_X_Window(27.5, 52.5);
  EXPECT_EQ(Scale_Changes, 1);
  Release(X0 + 260, Band);
  EXPECT_FALSE(Graph->AutoScale_X());
  EXPECT_TRUE(Graph->AutoScale_Y());
  EXPECT_EQ(Scale_Changes, 1);
  // Later replots keep the window.
  Graph->RePlot();
  Expect_X_Window(27.5, 52.5);
}

TEST_F(Mouse_Test, While_Sliding_Y_Follows_Only_The_Visible_Points) {
  // Y rises beyond X = 60.
  Plot(Series(101, 0, [](int I) { return I > 60 ? 10.0 * I : double(I % 2); }), 1);
  Fit_X_Axis(400);
  Zoom_To_25_50();
  EXPECT_EQ(Graph->Vmax_Y(), 1000);
  Press(X0 + 300, Band);
  Move(X0 + 260, Band);
  EXPECT_EQ(Graph->Vmin_Y(), 0);
  EXPECT_EQ(Graph->Vmax_Y(), 1);
  Release(X0 + 260, Band);
  // Once the slide is over, Y spans all points again.
  Graph->RePlot();
  EXPECT_EQ(Graph->Vmax_Y(), 1000);
}

TEST_F(Mouse_Test, A_Slide_Redraws_Only_When_The_Window_Moved_By_More_Than_Half_A_Percent) {
  Zoom_To_25_50();
  Press(X0 + 300, Band);
  // Pixels moved since the previous move, and whether that redraws.
  const struct {
    int Pixels;
    bool Redraws;
  } Moves[] = {{1, false}, {2, false}, {3, true}};
  int X = X0 + 300;
  int Expected_Changes = 0;
  for (const auto& Step : Moves) {
    SCOPED_TRACE(Step.Pixels);
    const double Vmin_Before = Graph->Vmin_X();
    Application->ProcessMessages();
    const int Paints = Graph->Paints;
    X -= Step.Pixels;
    Move(X, Band);
    Application->ProcessMessages();
    Expected_Changes += Step.Redraws;
    EXPECT_EQ(Scale_Changes, Expected_Changes);
    EXPECT_EQ(Graph->Paints > Paints, Step.Redraws);
    if (Step.Redraws) {
      EXPECT_DOUBLE_EQ(Graph->Vmin_X(), 25 + 25.0 * (X0 + 300 - X) / 400);
    } else {
      EXPECT_EQ(Graph->Vmin_X(), Vmin_Before);
    }
  }
  Release(X, Band);
}

TEST_F(Mouse_Test, A_Slide_Stops_At_The_Ends_Of_The_Data) {
  Zoom_To_25_50();
  // Far to the left, beyond the control, after a first redraw on the way: the window reaches
  // the upper end of the data.
  System_Press(X0 + 350, Band);
  System_Move(X0 + 300, Band);
  ASSERT_EQ(Scale_Changes, 1);
  System_Move(X0 + 350 - 1200, Band);
  Expect_X_Window(75, 100);
  System_Release(X0 + 350 - 1200, Band);
  EXPECT_FALSE(Graph->AutoScale_X());
  // Far to the right: the lower end.
  Fit_X_Axis(400);
  System_Press(X0 + 10, Band);
  System_Move(X0 + 60, Band);
  System_Move(X0 + 10 + 1250, Band);
  Expect_X_Window(0, 25);
  System_Release(X0 + 10 + 1250, Band);
}

TEST_F(Mouse_Test, A_Press_In_The_Band_Without_Moving_Forces_The_Shown_Window) {
  Press(X0 + 200, Band);
  Release(X0 + 200, Band);
  EXPECT_FALSE(Graph->AutoScale_X());
  EXPECT_EQ(Scale_Changes, 0);
  Plot(Series(201, -50, [](int I) { return double(I % 3); }), 1);
  Expect_X_Window(0, 100);
  EXPECT_EQ(Graph->Vmax_Y(), 2);
}

TEST_F(Mouse_Test, The_Band_Slides_Only_When_Enabled_And_Only_Below_The_Ticks) {
  Move(X0 + 200, Band);
  EXPECT_EQ(Graph->Cursor(), crHandPoint);
  Move(X0 + 200, Y1);
  EXPECT_EQ(Graph->Cursor(), crArrow);

  Graph->Set_Sliding_X_Enabled(false);
  Move(X0 + 200, Band);
  EXPECT_EQ(Graph->Cursor(), crArrow);
  Press(X0 + 200, Band);
  Move(X0 + 100, Band);
  Release(X0 + 100, Band);
  Expect_X_Window(0, 100);
  EXPECT_TRUE(Graph->AutoScale_X());

  // Between the X axis and the band, within a tick's length: nothing.
  Graph->Set_Sliding_X_Enabled(true);
  const int Below_Axis = Graph->Yorg() + 5;
  Press(X0 + 200, Below_Axis);
  Move(X0 + 100, Below_Axis + 30);
  Release(X0 + 100, Below_Axis + 30);
  Expect_X_Window(0, 100);
  EXPECT_TRUE(Graph->AutoScale_X());
  EXPECT_EQ(Count(clRed), 0);
  EXPECT_EQ(Scale_Changes, 0);
}

// Past the resolution of doubles a rectangle's edges give equal limits: the view stays.
struct TNarrow_Case {
  const char* Name;
  bool Narrow_X;
};

void PrintTo(const TNarrow_Case& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Narrow_Zoom_Test : public Mouse_Test, public ::testing::WithParamInterface<TNarrow_Case> {};

TEST_P(Narrow_Zoom_Test, Leaves_The_View_As_It_Was) {
  const double Vmin = 1e6;
  const double Vmax = std::nextafter(std::nextafter(Vmin, INFINITY), INFINITY);
  if (GetParam().Narrow_X) {
    Graph->Set_AutoScale_X(false);
    Graph->Set_Vmax_X(Vmax);
    Graph->Set_Vmin_X(Vmin);
  } else {
    Graph->Set_AutoScale_Y(false);
    Graph->Set_Vmax_Y(Vmax);
    Graph->Set_Vmin_Y(Vmin);
  }
  Settle();
  const double Before[] = {Graph->Vmin_X(), Graph->Vmax_X(), Graph->Vmin_Y(), Graph->Vmax_Y()};
  const bool Auto_X = Graph->AutoScale_X();
  const bool Auto_Y = Graph->AutoScale_Y();
  const int X = Graph->Xorg() + 1;
  const int Y = Graph->Yorg() - 1;
  Drag(QPoint(X, Y), QPoint(X + 16, Y - 16));
  const double After[] = {Graph->Vmin_X(), Graph->Vmax_X(), Graph->Vmin_Y(), Graph->Vmax_Y()};
  for (int I = 0; I < 4; ++I)
    EXPECT_EQ(After[I], Before[I]) << "limit " << I;
  EXPECT_EQ(Graph->AutoScale_X(), Auto_X);
  EXPECT_EQ(Graph->AutoScale_Y(), Auto_Y);
  EXPECT_EQ(Scale_Changes, 0);
}

INSTANTIATE_TEST_SUITE_P(XY_Graph, Narrow_Zoom_Test,
                         ::testing::Values(TNarrow_Case{"X", true}, TNarrow_Case{"Y", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class Tiny_Graph_Test : public XY_Graph_Test, public ::testing::WithParamInterface<QSize> {};

// The margins alone take about 60 pixels: the axes get no length.
TEST_P(Tiny_Graph_Test, Paints_And_Takes_Gestures) {
  const QSize Size = GetParam();
  Graph->SetBounds(20, 20, Size.width(), Size.height());
  Plot(Series(50, 0, [](int I) { return std::sin(I / 5.0); }), 1);
  Settle();
  EXPECT_EQ(Graph->Lg_Axe_X(), 0);
  EXPECT_EQ(Graph->Lg_Axe_Y(), 0);
  EXPECT_EQ(Graph->XY_Curves(1).Nb_Pixels, 0);
  // What fits: the labels left of the Y axis and the legend.
  EXPECT_GT(Count(clBlack), 0);
  for (int Y : {2, Size.height() / 2, Graph->Yorg(), Size.height() - 2})
    for (int X : {2, Graph->Xorg(), Size.width() - 2}) {
      QTest::mousePress(Graph, Qt::LeftButton, {}, QPoint(X, Y));
      QTest::mouseMove(Graph, QPoint(X - 25, Y + 20));
      QTest::mouseMove(Graph, QPoint(X + 25, Y - 20));
      QTest::mouseRelease(Graph, Qt::LeftButton, {}, QPoint(X + 25, Y - 20));
      QTest::mousePress(Graph, Qt::RightButton, {}, QPoint(X, Y));
      QTest::mouseRelease(Graph, Qt::RightButton, {}, QPoint(X, Y));
      QTest::mouseClick(Graph, Qt::LeftButton, {}, QPoint(X, Y));
      QTest::mouseDClick(Graph, Qt::LeftButton, {}, QPoint(X, Y));
      QTest::mouseRelease(Graph, Qt::LeftButton, {}, QPoint(X, Y));
    }
  Settle();
  for (double Limit : {Graph->Vmin_X(), Graph->Vmax_X(), Graph->Vmin_Y(), Graph->Vmax_Y()})
    EXPECT_TRUE(std::isfinite(Limit));
  EXPECT_LT(Graph->Vmin_X(), Graph->Vmax_X());
  EXPECT_GT(Count(clBlack), 0);
}

// The second one has room for a sliding band below its X axis.
INSTANTIATE_TEST_SUITE_P(XY_Graph, Tiny_Graph_Test,
                         ::testing::Values(QSize(30, 30), QSize(30, 60)));

} // namespace

// The wheel zooms about the pointer: the value under it stays under it.
class Wheel_Test : public Mouse_Test {
protected:
  void Wheel(int X, int Y, int Notches, Qt::KeyboardModifiers Keys = Qt::NoModifier) {
    QWheelEvent Event(QPointF(X, Y), Graph->mapToGlobal(QPointF(X, Y)), QPoint(),
                      QPoint(0, 120 * Notches), Qt::NoButton, Keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Graph, &Event);
  }
  // The top right corner, where the values under the pointer are written.
  QImage Corner() const {
    return Graph->Surface().copy(Graph->Width() / 2, 0, Graph->Width() / 2, Graph->Font_Height());
  }
  bool Corner_Written() const {
    const QImage C = Corner();
    for (int Y = 0; Y < C.height(); ++Y)
      for (int X = 0; X < C.width(); ++X)
        if (Rgb_To_Color(C.pixel(X, Y)) != clWhite)
          return true;
    return false;
  }
};

TEST_F(Wheel_Test, The_Wheel_Zooms_X_About_The_Pointer_And_Back_Out_To_Automatic_Scaling) {
  // The value under a pixel, under the graph's layout of the moment.
  const auto Value_At = [&](int X) {
    return Graph->Vmin_X() +
           (Graph->Vmax_X() - Graph->Vmin_X()) * (X - Graph->Xorg()) / Graph->Lg_Axe_X();
  };
  struct TStep {
    int Pixel; // from where the axis began
    int Notches;
    bool Automatic; // out to the whole data: 0 to 100
  };
  // Away from the user zooms in by a fifth; towards the user undoes it, no further than the
  // data.
  const TStep Steps[] = {
      {100, 1, false}, {100, -1, true},  {100, -1, true},
      {200, 2, false}, {350, -1, false}, {350, -1, true},
  };
  for (const TStep& S : Steps) {
    const int X = X0 + S.Pixel;
    SCOPED_TRACE("at pixel " + std::to_string(S.Pixel) + ", " + std::to_string(S.Notches));
    const int Changes = Scale_Changes;
    const double Width = Graph->Vmax_X() - Graph->Vmin_X();
    const double Under_Pointer = Value_At(X);
    Wheel(X, Y1, S.Notches);
    Settle();
    EXPECT_EQ(Graph->AutoScale_X(), S.Automatic);
    if (S.Automatic) {
      Expect_X_Window(0, 100);
    } else {
      EXPECT_NEAR(Value_At(X), Under_Pointer, 1e-9);
      EXPECT_NEAR(Graph->Vmax_X() - Graph->Vmin_X(), Width * std::pow(0.8, S.Notches), 1e-9);
    }
    EXPECT_TRUE(Graph->AutoScale_Y());
    EXPECT_EQ(Scale_Changes, Changes + 1);
  }
}

TEST_F(Wheel_Test, Ctrl_And_The_Wheel_Zoom_Y_About_The_Pointer_And_Leave_X_Alone) {
  const double Vmin = Graph->Vmin_Y(), Vmax = Graph->Vmax_Y();
  const int Row = Graph->Yorg() - Graph->Lg_Axe_Y() / 4;
  const double At = Vmin + (Vmax - Vmin) * (Graph->Yorg() - Row) / Graph->Lg_Axe_Y();
  Wheel(X0 + 100, Row, 1, Qt::ControlModifier);
  Settle();
  EXPECT_FALSE(Graph->AutoScale_Y());
  EXPECT_DOUBLE_EQ(Graph->Vmin_Y(), At - (At - Vmin) * 0.8);
  EXPECT_DOUBLE_EQ(Graph->Vmax_Y(), At + (Vmax - At) * 0.8);
  Expect_X_Window(0, 100);
  EXPECT_TRUE(Graph->AutoScale_X());
  EXPECT_EQ(Scale_Changes, 0);
  // A double click frees it again.
  Graph->DblClick();
  EXPECT_TRUE(Graph->AutoScale_Y());
}

TEST_F(Wheel_Test, The_Values_Under_The_Pointer_Show_In_The_Corner_And_Stay_Through_A_Zoom) {
  EXPECT_FALSE(Corner_Written());
  Move(X0 + 100, Y1);
  ASSERT_TRUE(Corner_Written());
  const QImage Before = Corner();
  Move(X0 + 300, Y1);
  EXPECT_FALSE(Corner() == Before) << "another place, other values";
  Move(X0 + 100, Y1);
  EXPECT_TRUE(Corner() == Before);
  // Zoomed about the pointer: the values under it are the same.
  Wheel(X0 + 100, Y1, 1);
  Settle();
  ASSERT_FALSE(Graph->AutoScale_X());
  EXPECT_TRUE(Corner() == Before);
  // Off the plotting area, and away from the graph, nothing is written.
  Move(X0 - 5, Y1);
  EXPECT_FALSE(Corner_Written());
  Move(X0 + 100, Y1);
  QEvent Leave(QEvent::Leave);
  QApplication::sendEvent(Graph, &Leave);
  EXPECT_FALSE(Corner_Written());
}
