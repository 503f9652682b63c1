// Every text of the window's design fits the place the design gives it, measured in the faces the
// window really draws with.
#include "Window_Fixture.h"

#include "controls/XY_Graph_V4.h"
#include "platform/gui/Design_Fonts.h"
#include "platform/gui/Label.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QRawFont>
#include <algorithm>
#include <climits>

namespace {

class Design_Fits_Test : public Window_Test {
protected:
  // The nearest control to the right of Control in its parent whose rows meet Control's.
  static int Next_Control_Left(const TControl* Control) {
    int Next = Control->parentWidget()->width();
    for (QObject* Child : Control->parentWidget()->children()) {
      auto* Sibling = dynamic_cast<TControl*>(Child);
      if (!Sibling || Sibling == Control || Sibling->Left() <= Control->Left())
        continue;
      const bool Rows_Meet = Sibling->Top() < Control->Top() + Control->Height() &&
                             Control->Top() < Sibling->Top() + Sibling->Height();
      if (Rows_Meet)
        Next = std::min(Next, Sibling->Left());
    }
    return Next;
  }

  static std::string Name_Of(const TControl* Control) {
    if (auto* Label = dynamic_cast<const TLabel*>(Control))
      return "label \"" + Label->Caption() + "\"";
    if (auto* Button = dynamic_cast<const TKw_Button_V1*>(Control))
      return "button \"" + Button->Caption() + "\"";
    return "control";
  }
};

} // namespace

TEST_F(Design_Fits_Test, The_Design_Faces_Are_Used_When_The_Machine_Has_Them) {
  if (!QFileInfo::exists("/usr/share/wine/fonts/tahoma.ttf"))
    GTEST_SKIP() << "fonts-wine is not installed";
  Start();
  const auto Sized = [](const TFont* Font, int Height) {
    TFont Copy = *Font;
    Copy.Set_Height(Height);
    return Copy;
  };
  // MS Sans Serif draws from its bitmap strikes, the one the platform picks for each height.
  const auto Strike = [&](const TFont* Font, int Height) {
    auto Raw = Bitmap_Strike(Sized(Font, Height));
    return Raw ? int(Raw->pixelSize()) : 0;
  };
  EXPECT_EQ(Strike(Form->Lbl_IQ_FRom_Block->Font, -13), 16);
  EXPECT_EQ(Strike(Form->Btn_Show_emission->Caption_Font(), -14), 16);
  EXPECT_EQ(Strike(Form->Btn_Pnl_GetFile_Accept->Caption_Font(), -16), 20);
  EXPECT_EQ(Strike(Form->Btn_Pnl_GetFile_Accept->Caption_Font(), -11), 13);
  EXPECT_EQ(QFontInfo(Sized(Form->Btn_Info_On_Save->Caption_Font(), -16).To_QFont()).family(),
            "Tahoma");
  EXPECT_EQ(QFontInfo(XY_Graph->Canvas->Font->To_QFont()).family(), "Liberation Sans");
}

TEST_F(Design_Fits_Test, Every_Caption_And_Label_Fits_Its_Place) {
  Start();
  // Lay out every panel as the commands do: each control sizes itself when painted.
  for (TKw_Panel_V1* Panel : {Form->Pnl_GetFile, Form->Pnl_Info, Form->Pnl_IQ_File_Info,
                              Form->Pnl_IQ_Display, Form->Pnl_Saved_Info, Form->Pnl_Flow_Settings})
    Panel->Set_Visible(true);
  Application->ProcessMessages();

  int Checked = 0;
  for (TControl* Control : Form->findChildren<TControl*>()) {
    if (auto* Button = dynamic_cast<TKw_Button_V1*>(Control)) {
      if (Button->Caption().empty())
        continue;
      Button->Repaint();
      Button->Canvas->Font->Assign(*Button->Caption_Font());
      Button->Canvas->Font->Set_Height(Button->Caption_Height());
      const int Text = Button->Canvas->TextWidth(Button->Caption());
      if (Button->Caption_Pos() == T_Inside)
        // Clear of the border on both sides.
        EXPECT_LE(Text + 2 * 4, Button->Width_Button()) << Name_Of(Button);
      else
        EXPECT_LE(Button->Left() + Button->Width(), Next_Control_Left(Button)) << Name_Of(Button);
      ++Checked;
    } else if (auto* Label = dynamic_cast<TLabel*>(Control)) {
      if (Label->Caption().empty() || Label == Form->Lbl_Current_File)
        continue;
      EXPECT_LE(Label->Left() + Label->Width(), Next_Control_Left(Label)) << Name_Of(Label);
      EXPECT_LE(Label->Top() + Label->Height(), Label->parentWidget()->height()) << Name_Of(Label);
      ++Checked;
    }
  }
  EXPECT_GT(Checked, 30);
}
