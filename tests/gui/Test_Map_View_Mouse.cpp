// The map view's mouse, on a map of 20 columns (blocks 1-4, 5-8, ...) by 10 rows (depths 1 mm,
// 1.5 mm, ...): the read-out of the cell under the pointer, the rubber-band zoom, the double
// click back to the whole matrix and the click on a cell.
#include "Test_Map_View_Fixture.h"

#include <QEvent>
#include <optional>
#include <ostream>

namespace {

constexpr int Nb_Columns = 20;
constexpr int Nb_Rows = 10;

// From -5 to 5.4: no cell takes the rubber band's red.
float Value_Of(int Column, int Row) {
  if (Column == 7 && Row == 4)
    return NaN;
  return static_cast<float>(Column - 10) / 2 + static_cast<float>(Row) / 10;
}

class Map_Mouse_Test : public Map_View_Test {
protected:
  void SetUp() override {
    Map_View_Test::SetUp();
    std::vector<std::vector<float>> Columns(Nb_Columns);
    std::vector<double> First;
    std::vector<double> Last;
    std::vector<double> Depths;
    for (int C = 0; C < Nb_Columns; ++C) {
      for (int R = 0; R < Nb_Rows; ++R)
        Columns[C].push_back(Value_Of(C, R));
      First.push_back(1 + 4 * C);
      Last.push_back(4 + 4 * C);
    }
    for (int R = 0; R < Nb_Rows; ++R)
      Depths.push_back(1 + 0.5 * R);
    Set(Columns);
    Map->Set_Column_Labels(First, Last);
    Map->Set_Row_Values(Depths);
    Map->Set_Column_Caption("Block");
    Map->Set_Row_Caption("Depth (mm)");
    Map->Set_Color_Bar_Caption("mm/s");
    Settle();
    // Qt drops a move to where the pointer already is, and an earlier test may have left it on
    // the cell this one moves to first.
    Move(QPoint(0, 0));
    View_Changes = 0;
    Read_Out_Changes = 0;
  }

  void Press(QPoint P, Qt::MouseButton Button = Qt::LeftButton) {
    QTest::mousePress(Map, Button, {}, P);
  }
  void Move(QPoint P) { QTest::mouseMove(Map, P); }
  void Release(QPoint P, Qt::MouseButton Button = Qt::LeftButton) {
    QTest::mouseRelease(Map, Button, {}, P);
  }
  void Drag(QPoint From, QPoint To) {
    Press(From);
    Move(To);
    Release(To);
  }
  // The mouse as the window system moves it: the control that took the press keeps the mouse.
  QPoint On_Form(QPoint P) const { return Map->mapTo(Form, P); }
  // Red pixels of the plotting area and the bar; the cells and the scale hold none but its top.
  int Red_On_Cells() const {
    const TRect Plot = Map->Plot_Rect();
    int N = 0;
    for (int Y = Plot.Top; Y < Plot.Bottom; ++Y)
      for (int X = Plot.Left; X < Plot.Right; ++X)
        N += At(X, Y) == clRed;
    return N;
  }
  void Expect_View(int First_Column, int Columns, int First_Row, int Rows) {
    EXPECT_EQ(Map->First_Shown_Column(), First_Column);
    EXPECT_EQ(Map->Nb_Shown_Columns(), Columns);
    EXPECT_EQ(Map->First_Shown_Row(), First_Row);
    EXPECT_EQ(Map->Nb_Shown_Rows(), Rows);
  }
  // Cells (3, 2) to (7, 5).
  void Zoom_In() {
    Drag(Centre(3, 2), Centre(7, 5));
    Settle();
    Expect_View(3, 5, 2, 4);
    View_Changes = 0;
  }
};

struct TZoom_Case {
  const char* Name;
  TCell From;
  TCell To;
};

void PrintTo(const TZoom_Case& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Map_Zoom_Test : public Map_Mouse_Test, public ::testing::WithParamInterface<TZoom_Case> {};

TEST_P(Map_Zoom_Test, A_Rubber_Band_Zooms_On_The_Cells_It_Covers) {
  const TZoom_Case& Case = GetParam();
  ASSERT_EQ(Red_On_Cells(), 0);
  Press(Centre(Case.From.Column, Case.From.Row));
  Move(Centre(Case.To.Column, Case.To.Row));
  // A red dashed rectangle while the button is held.
  EXPECT_GT(Red_On_Cells(), 20);
  Save_For_Review(Map, std::string("map_view_rubber_band_") + Case.Name);
  EXPECT_EQ(View_Changes, 0);
  Release(Centre(Case.To.Column, Case.To.Row));
  Expect_View(3, 5, 2, 4);
  EXPECT_EQ(View_Changes, 1);
  EXPECT_TRUE(Clicks.empty());
  Settle();
  Save_For_Review(Map, std::string("map_view_zoomed_") + Case.Name);
  EXPECT_EQ(Red_On_Cells(), 0);
  // The cells covered fill the plotting area, corner to corner.
  const TRect Plot = Map->Plot_Rect();
  EXPECT_EQ(At(Plot.Left, Plot.Top), Map->Color_Of(Value_Of(3, 2)));
  EXPECT_EQ(At(Plot.Right - 1, Plot.Bottom - 1), Map->Color_Of(Value_Of(7, 5)));
  EXPECT_TRUE(Cell_Is(7, 4, No_Value));
  EXPECT_TRUE(Cell_Is(3, 5, Map->Color_Of(Value_Of(3, 5))));
  // The axes follow: the blocks 13 to 32 and the depths 2 to 3.5 mm are in view.
  EXPECT_EQ(Map->Column_At(Plot.Left), 3);
  EXPECT_EQ(Map->Row_At(Plot.Bottom - 1), 5);
}

INSTANTIATE_TEST_SUITE_P(Map_View, Map_Zoom_Test,
                         ::testing::Values(TZoom_Case{"Down_Right", {3, 2}, {7, 5}},
                                           TZoom_Case{"Up_Left", {7, 5}, {3, 2}},
                                           TZoom_Case{"Down_Left", {7, 2}, {3, 5}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Map_Mouse_Test, A_Rectangle_Too_Small_Zooms_Nothing_And_Leaves_No_Trace) {
  const TRect Plot = Map->Plot_Rect();
  const QRect Cells(Plot.Left, Plot.Top, Plot.Width(), Plot.Height());
  const QImage Before = Map->Surface().copy(Cells);
  const QPoint From = Centre(3, 2);
  Press(From);
  Move(From + QPoint(10, 40));
  EXPECT_GT(Red_On_Cells(), 0);
  Release(From + QPoint(10, 40));
  Expect_View(0, Nb_Columns, 0, Nb_Rows);
  EXPECT_EQ(View_Changes, 0);
  EXPECT_TRUE(Clicks.empty());
  // The cells under the rectangle are drawn again at once.
  EXPECT_TRUE(Map->Surface().copy(Cells) == Before);
}

TEST_F(Map_Mouse_Test, A_Drag_Beyond_The_Control_Zooms_To_The_Last_Cells) {
  const QPoint From = Centre(15, 5);
  QTest::mousePress(Form->windowHandle(), Qt::LeftButton, {}, On_Form(From));
  QTest::mouseMove(Form->windowHandle(), On_Form(QPoint(Map->Width() + 300, Map->Height() + 200)));
  EXPECT_GT(Red_On_Cells(), 0);
  QTest::mouseRelease(Form->windowHandle(), Qt::LeftButton, {},
                      On_Form(QPoint(Map->Width() + 300, Map->Height() + 200)));
  Expect_View(15, 5, 5, 5);
  EXPECT_EQ(View_Changes, 1);
}

TEST_F(Map_Mouse_Test, A_Double_Click_Shows_The_Whole_Matrix_And_Its_First_Click_Is_A_Click) {
  Zoom_In();
  int Double_Click_Events = 0;
  Map->OnDblClick = [&](TObject*) { ++Double_Click_Events; };
  // The platform's press, release, double click and press, then the last release.
  const QPoint At_Cell = Centre(4, 3);
  QTest::mouseClick(Map, Qt::LeftButton, {}, At_Cell);
  QTest::mouseDClick(Map, Qt::LeftButton, {}, At_Cell);
  Release(At_Cell);
  Expect_View(0, Nb_Columns, 0, Nb_Rows);
  EXPECT_EQ(View_Changes, 1);
  EXPECT_EQ(Clicks, (std::vector<TCell>{{4, 3}}));
  EXPECT_EQ(Double_Click_Events, 0);
  Settle();
  EXPECT_EQ(Red_On_Cells(), 0);
  EXPECT_TRUE(Cell_Is(0, 0, Map->Color_Of(Value_Of(0, 0))));
  // No rectangle is left in progress.
  Move(Centre(10, 8));
  EXPECT_EQ(Red_On_Cells(), 0);
  // A double click on the whole matrix changes nothing.
  QTest::mouseClick(Map, Qt::LeftButton, {}, Centre(2, 2));
  QTest::mouseDClick(Map, Qt::LeftButton, {}, Centre(2, 2));
  Release(Centre(2, 2));
  EXPECT_EQ(View_Changes, 1);
}

TEST_F(Map_Mouse_Test, The_Read_Out_Names_The_Cell_Under_The_Pointer) {
  Move(Centre(3, 2));
  EXPECT_EQ(Map->Pointer_Column(), 3);
  EXPECT_EQ(Map->Pointer_Row(), 2);
  const std::string Expected = "Block 13\u201316   Depth (mm) 2   -3.3 mm/s";
  EXPECT_EQ(Map->Read_Out(), Expected);
  EXPECT_EQ(Read_Out_Changes, 1);
  EXPECT_EQ(Map->Cursor(), crCross);
  // Drawn at once in the bottom-left corner, and again by a paint.
  EXPECT_TRUE(Text_At(0, Map->Read_Out_Top(), Expected));
  Save_For_Review(Map, "map_view_read_out");
  Map->Repaint();
  EXPECT_TRUE(Text_At(0, Map->Read_Out_Top(), Expected));
  // Within the same cell nothing changes.
  Move(Centre(3, 2) + QPoint(1, 1));
  EXPECT_EQ(Read_Out_Changes, 1);
  // A cell without a value.
  Move(Centre(7, 4));
  EXPECT_EQ(Map->Read_Out(), "Block 29\u201332   Depth (mm) 3   no value");
  EXPECT_TRUE(Text_At(0, Map->Read_Out_Top(), Map->Read_Out()));
  // A row's number before its value, and a unit of the value's own instead of the bar's
  // caption.
  Map->Set_Row_Number_Caption("Gate");
  Map->Set_Value_Unit("Hz");
  Move(Centre(3, 2));
  EXPECT_EQ(Map->Read_Out(), "Block 13\u201316   Gate 3   Depth (mm) 2   -3.3 Hz");
  EXPECT_TRUE(Text_At(0, Map->Read_Out_Top(), Map->Read_Out()));
  Map->Set_Row_Number_Caption("");
  Map->Set_Value_Unit("");
  EXPECT_EQ(Map->Read_Out(), Expected);
  Move(Centre(7, 4));
  // Captions follow the owner's; without them the numbers stand alone.
  Map->Set_Column_Caption("");
  Map->Set_Row_Caption("");
  Map->Set_Color_Bar_Caption("");
  EXPECT_EQ(Map->Read_Out(), "29\u201332   3   no value");
  Move(Centre(19, 9));
  EXPECT_EQ(Map->Read_Out(), "77\u201380   5.5   5.4");
  // Off the cells the read-out is empty and its line blank.
  const int Changes = Read_Out_Changes;
  Move(QPoint(Map->Plot_Rect().Left - 3, Map->Plot_Rect().Top + 10));
  EXPECT_EQ(Map->Read_Out(), "");
  EXPECT_EQ(Map->Pointer_Column(), -1);
  EXPECT_EQ(Map->Pointer_Row(), -1);
  EXPECT_EQ(Read_Out_Changes, Changes + 1);
  EXPECT_EQ(Map->Cursor(), crArrow);
  for (int Y = Map->Read_Out_Top(); Y < Map->Read_Out_Top() + Map->Font_Height(); ++Y)
    for (int X = 0; X < Map->Width(); ++X)
      ASSERT_EQ(At(X, Y), clWhite) << X << ", " << Y;
  // Leaving the control empties it too.
  Move(Centre(1, 1));
  EXPECT_NE(Map->Read_Out(), "");
  QEvent Leave(QEvent::Leave);
  QCoreApplication::sendEvent(Map, &Leave);
  EXPECT_EQ(Map->Read_Out(), "");
}

TEST_F(Map_Mouse_Test, A_Hidden_Read_Out_Is_Still_Given_To_The_Owner) {
  Map->Set_Show_Read_Out(false);
  Settle();
  Move(Centre(3, 2));
  EXPECT_EQ(Map->Read_Out(), "Block 13\u201316   Depth (mm) 2   -3.3 mm/s");
  EXPECT_EQ(Read_Out_Changes, 1);
  for (int Y = Map->Read_Out_Top(); Y < Map->Read_Out_Top() + Map->Font_Height(); ++Y)
    for (int X = 0; X < Map->Width(); ++X)
      ASSERT_EQ(At(X, Y), clWhite) << X << ", " << Y;
}

struct TClick_Case {
  const char* Name;
  Qt::MouseButton Button;
  // Where the pointer goes between press and release, and where it is released, from the press.
  std::optional<QPoint> Via;
  QPoint Released;
  bool Clicks;
};

void PrintTo(const TClick_Case& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class Map_Click_Test : public Map_Mouse_Test, public ::testing::WithParamInterface<TClick_Case> {};

TEST_P(Map_Click_Test, Only_A_Left_Press_And_Release_In_One_Place_Clicks_A_Cell) {
  const TClick_Case& Case = GetParam();
  const QPoint From = Centre(6, 8);
  Press(From, Case.Button);
  if (Case.Via)
    Move(From + *Case.Via);
  Release(From + Case.Released, Case.Button);
  if (Case.Clicks) {
    EXPECT_EQ(Clicks, (std::vector<TCell>{{6, 8}}));
    EXPECT_EQ(Map->Clicked_Column(), 6);
    EXPECT_EQ(Map->Clicked_Row(), 8);
  } else {
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(Map->Clicked_Column(), -1);
    EXPECT_EQ(Map->Clicked_Row(), -1);
  }
  EXPECT_EQ(View_Changes, 0);
  EXPECT_EQ(Red_On_Cells(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Map_View, Map_Click_Test,
    ::testing::Values(
        TClick_Case{"Still", Qt::LeftButton, std::nullopt, QPoint(0, 0), true},
        TClick_Case{"Trembling", Qt::LeftButton, QPoint(-1, 2), QPoint(2, -2), true},
        TClick_Case{"Released_Elsewhere", Qt::LeftButton, std::nullopt, QPoint(8, 0), false},
        TClick_Case{"Dragged", Qt::LeftButton, QPoint(8, 0), QPoint(8, 0), false},
        TClick_Case{"Dragged_And_Back", Qt::LeftButton, QPoint(8, 0), QPoint(0, 0), false},
        TClick_Case{"Right_Button", Qt::RightButton, std::nullopt, QPoint(0, 0), false},
        TClick_Case{"Middle_Button", Qt::MiddleButton, std::nullopt, QPoint(0, 0), false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Map_Mouse_Test, A_Press_Off_The_Cells_Neither_Clicks_Nor_Zooms) {
  const TRect Plot = Map->Plot_Rect();
  for (const QPoint P : {QPoint(Plot.Left - 1, Plot.Top + 5), QPoint(Plot.Left + 5, Plot.Bottom),
                         QPoint(Map->Bar_Rect().Left + 2, Plot.Top + 5)}) {
    SCOPED_TRACE(P.x());
    Press(P);
    Move(P + QPoint(-200, -200));
    Release(P + QPoint(-200, -200));
    QTest::mouseClick(Map, Qt::LeftButton, {}, P);
  }
  EXPECT_TRUE(Clicks.empty());
  EXPECT_EQ(View_Changes, 0);
  EXPECT_EQ(Red_On_Cells(), 0);
}

TEST_F(Map_Mouse_Test, A_New_Matrix_Keeps_The_Zoom_Unless_Its_Size_Changed) {
  Zoom_In();
  std::vector<float> Zeros(Nb_Columns * Nb_Rows, 0.0f);
  Map->Set_Matrix(Nb_Columns, Nb_Rows, Zeros);
  Expect_View(3, 5, 2, 4);
  EXPECT_EQ(View_Changes, 0);
  Settle();
  EXPECT_TRUE(Cell_Is(5, 3, clWhite));
  std::vector<float> Fewer(4 * 3, 10.0f);
  Map->Set_Matrix(4, 3, Fewer);
  Expect_View(0, 4, 0, 3);
  EXPECT_EQ(View_Changes, 1);
  Settle();
  EXPECT_TRUE(Cell_Is(3, 2, clRed));
  // The owner shows cells of its choice, kept within the matrix.
  Map->Show_Cells(3, 2, 1, 1);
  Expect_View(2, 2, 1, 1);
  EXPECT_EQ(View_Changes, 2);
  Map->Show_Cells(2, 10, -1, 0);
  Expect_View(0, 4, 0, 1);
  Map->Show_All();
  Expect_View(0, 4, 0, 3);
  EXPECT_EQ(View_Changes, 4);
}

} // namespace
