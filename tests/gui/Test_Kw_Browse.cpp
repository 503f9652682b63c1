// Browse button: its own look, its selection properties, and its press and click.
#include "Test_Kw_Button_Support.h"

#include "controls/Kw_Browse_V1.h"

#include <ostream>

using namespace Kw_Button_V1;

namespace {

class Kw_Browse_Test : public Gui_Test {
protected:
  void SetUp() override {
    Gui_Test::SetUp();
    QTest::mouseMove(Form, QPoint(295, 195));
    Browse = new TKw_Browse_V1(Form);
    Browse->SetBounds(10, 10, 30, 30);
    Browse->Set_Parent(Form);
    Browse->Repaint();
  }
  TKw_Browse_V1* Browse = nullptr;
};

TEST_F(Kw_Browse_Test, A_New_Browse_Button_Is_Off_80_By_25_With_Browse_Inside_In_White) {
  EXPECT_EQ(Browse->Width(), 80);
  EXPECT_EQ(Browse->Height(), 25);
  EXPECT_EQ(Browse->Width_Button(), 80);
  EXPECT_EQ(Browse->Height_Button(), 25);
  EXPECT_EQ(Browse->Status(), Btn_Off);
  EXPECT_EQ(Browse->Caption(), "Browse");
  EXPECT_EQ(Browse->Caption_Pos(), T_Inside);
  EXPECT_EQ(Browse->Caption_Height(), -16);
  EXPECT_EQ(Browse->Caption_Yofs(), -2);
  EXPECT_EQ(Browse->Caption_Color(), clWhite);
  EXPECT_EQ(Browse->Color_Button_Off(), 9463136);

  EXPECT_EQ(Browse->Selected_Directory(), "");
  EXPECT_EQ(Browse->Selected_File(), "");
  EXPECT_EQ(Browse->Path_And_File(), "");
  EXPECT_EQ(Browse->Path_And_File_Extension(), "");
  EXPECT_EQ(Browse->File_Extension(), "");
  EXPECT_EQ(Browse->FilterType(), "All files (*.*)|*.*");
  EXPECT_TRUE(Browse->Show_Files_List());
  EXPECT_EQ(Browse->Color_Legende(), clWhite);
  EXPECT_FALSE(Browse->Canceled());

  // The body in its Off colour, raised, and the caption centred, 2 pixels above the middle.
  EXPECT_EQ(Pixel_At(Browse, 3, 3), 9463136);
  EXPECT_EQ(Pixel_At(Browse, 76, 21), 9463136);
  EXPECT_EQ(Pixel_At(Browse, 0, 12), 14734032);
  EXPECT_EQ(Pixel_At(Browse, 79, 12), 8217936);
  EXPECT_EQ(Browse->Canvas->Font->Height(), -16);
  const int Lg = Browse->Canvas->TextWidth("Browse");
  const int Cell_Height = Browse->Canvas->TextHeight("Browse");
  ASSERT_GT(Lg, 20);
  EXPECT_EQ(X_Caption, (80 - Lg) / 2);
  EXPECT_EQ(Y_Caption, 2);
  TPixel_Box Letters = Box_Of(Browse, clWhite);
  ASSERT_GT(Letters.Count, 20);
  EXPECT_GE(Letters.Left, (80 - Lg) / 2);
  EXPECT_LT(Letters.Right, (80 - Lg) / 2 + Lg);
  EXPECT_GE(Letters.Top, 2);
  EXPECT_LT(Letters.Bottom, 2 + Cell_Height);
}

struct TPath_Case {
  const char* Written;
  const char* Directory;
  const char* File;
};

void PrintTo(const TPath_Case& Case, std::ostream* Out) {
  *Out << '"' << Case.Written << '"';
}

class Kw_Browse_Path_Test : public Kw_Browse_Test,
                            public ::testing::WithParamInterface<TPath_Case> {};

TEST_P(Kw_Browse_Path_Test, Writing_Path_And_File_Splits_It_And_Keeps_Its_Own_Value) {
  const TPath_Case& Case = GetParam();
  Browse->Set_Selected_Directory("/before/");
  Browse->Set_Selected_File("before.rqm");
  Browse->Set_Path_And_File(Case.Written);
  EXPECT_EQ(Browse->Selected_Directory(), Case.Directory);
  EXPECT_EQ(Browse->Selected_File(), Case.File);
  // Only "Accept" of the selection form sets what Path_And_File reads.
  EXPECT_EQ(Browse->Path_And_File(), "");
  EXPECT_EQ(Browse->Path_And_File_Extension(), "");
  EXPECT_EQ(Browse->File_Extension(), "");
}

INSTANTIATE_TEST_SUITE_P(Kw_Browse, Kw_Browse_Path_Test,
                         ::testing::Values(TPath_Case{"/data/run7.rqm", "/data/", "run7.rqm"},
                                           TPath_Case{"/data/sub/run7", "/data/sub/", "run7"},
                                           TPath_Case{"/run7.rqm", "/", "run7.rqm"},
                                           TPath_Case{"/data/", "/data/", ""},
                                           TPath_Case{"run7.rqm", "", "run7.rqm"},
                                           TPath_Case{"", "", ""}));

TEST_F(Kw_Browse_Test, Its_Properties_Store_As_Given_Without_Touching_The_Look) {
  const QImage Before = Browse->Surface().copy();
  Browse->Set_Selected_Directory("/data");
  Browse->Set_Selected_File("run7.rqm");
  Browse->Set_Show_Files_List(false);
  Browse->Set_FilterType("(*.RQM)|*.RQM|  (*.*)|*.*");
  Browse->Set_Color_Legende(clRed);
  Browse->Repaint();
  EXPECT_EQ(Browse->Surface(), Before);
  EXPECT_EQ(Browse->Selected_Directory(), "/data");
  EXPECT_EQ(Browse->Selected_File(), "run7.rqm");
  EXPECT_FALSE(Browse->Show_Files_List());
  EXPECT_EQ(Browse->FilterType(), "(*.RQM)|*.RQM|  (*.*)|*.*");
  EXPECT_EQ(Browse->Color_Legende(), clRed);
}

TEST_F(Kw_Browse_Test, A_Click_Toggles_It_And_Raises_Both_Events) {
  std::vector<std::string> Events;
  Browse->Set_OnChange_State([&](TObject* Sender) {
    EXPECT_EQ(Sender, Browse);
    Events.push_back("Change_State");
  });
  Browse->Set_OnCLick([&](TObject* Sender) {
    EXPECT_EQ(Sender, Browse);
    Events.push_back("Click");
  });
  QTest::mouseClick(Browse, Qt::LeftButton, {}, QPoint(40, 12));
  EXPECT_EQ(Events, (std::vector<std::string>{"Change_State", "Click"}));
  EXPECT_EQ(Browse->Status(), Btn_On);
  // Pressed: the border colours swap.
  EXPECT_EQ(Pixel_At(Browse, 0, 12), 8217936);
  EXPECT_EQ(Pixel_At(Browse, 79, 12), 14734032);
}

} // namespace
