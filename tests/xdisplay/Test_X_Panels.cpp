// The panels that wait for an answer, as a person meets them: a refused file, the keys that
// answer them, and the rest of the window while they wait.
#include "Viewer_On_X.h"

#include <filesystem>
#include <fstream>

namespace {

// A picture renamed: the kind of file a person picks by mistake.
void Write_Png_Named_Rqm(const std::filesystem::path& Path) {
  std::string Bytes = "\x89PNG\r\n\x1a\n";
  Bytes += std::string(40000 - Bytes.size(), '\x17');
  std::ofstream(Path, std::ios::binary) << Bytes;
}

} // namespace

class Panels_On_X_Test : public Viewer_On_X_Test {
protected:
  // The sample open and its series displayed; returns the picture of it.
  TX_Image Start_Displaying() {
    Start_With_Sample_Open();
    return Display_Values();
  }
  // "Do save" with neither file type chosen: the message panel asks for one. Returns the
  // picture before it came.
  TX_Image Ask_For_A_File_Type() {
    const TViewer_Layout L = Layout();
    TX_Image Before = X->Window_Picture();
    if (Ticked(Before, L.Save_Ascii())) {
      Click(L.Save_Ascii());
      Before = Look_Until(
          "\"On ASCII file\" is unticked",
          [&](const TX_Image& P, const TViewer_Layout&) { return !Ticked(P, L.Save_Ascii()); });
    }
    // Consecutive clicks at one place would make a double click.
    const TX_Rect Do_Save = L.Do_Save();
    X->Click(Do_Save.Left + 20 + 25 * (FAsked++ % 3), Middle_Y(Do_Save));
    Look_Until("the message panel asks for a file type", Shows_Message);
    return Before;
  }
  // The message panel gone, leaving what was under it as Before has it.
  TX_Image Message_Gone(const TX_Image& Before, const std::string& What) {
    return Look_Until(What, [&](const TX_Image& P, const TViewer_Layout& L) {
      return !Shows_Message(P, L) && P.Differences(Before, L.Message_Panel()) == 0;
    });
  }
  int FAsked = 0;
  // The get-file panel gone, and the display panel back with the graph as Shown has it.
  void Display_Back(const TX_Image& Shown, const std::string& What) {
    Look_Until(What, [&](const TX_Image& P, const TViewer_Layout& L) {
      return !Shows_Button(P, L.Get_File_Cancel()) && Shows_Button(P, L.Do_Save()) &&
             P.Differences(Shown, L.Graph()) == 0;
    });
  }
};

TEST_F(Panels_On_X_Test, A_Refused_File_Leaves_The_Loaded_File_And_Its_Commands) {
  Write_Png_Named_Rqm(X->Work_Folder() / "picture.rqm");
  const TX_Image Shown = Start_Displaying();
  const TX_Image Panel = Open_Get_File();
  // The picture comes before the sample in the file list.
  const TX_Rect Files = Files_List_Area(Panel, Layout());
  ASSERT_GT(Files.Top, 0);
  X->Click(Middle_X(Files), Files.Top + 8);
  Look_Until("the picture is selected: the bar on the first row",
             [&](const TX_Image& P, const TViewer_Layout&) {
               const auto [First, Last] = Selected_Rows(P, Files);
               return First >= 0 && First <= Files.Top + 4;
             });
  Click(Layout().Get_File_Accept());
  const TX_Image Refused =
      Look_Until("the message panel refuses the file", Shows_Message, "x_refused_file");
  Click(Message_Answer(Layout()));
  // The file on display stays, and with it every command for it.
  Display_Back(Shown, "the display panel and the graph of the loaded file are back");
  const TX_Image Back = X->Window_Picture();
  TX_Session::Review(Back, "x_refused_file_after");
  EXPECT_TRUE(Shows_Button(Back, Layout().Display_IQ_Values()));
  EXPECT_TRUE(Shows_Button(Back, Layout().File_Info()));
  // The current file's line is written beside "Get file".
  const TX_Rect Current = Layout().In_Command_Area(129, 13, 300, 20);
  EXPECT_GT(Back.Count(Current, Rgb_White), 50);
  // The keys act on it: the next block.
  X->Key("Next");
  Look_Until("PageDown shows the next block", [&](const TX_Image& P, const TViewer_Layout& L) {
    return P.Differences(Shown, L.Graph()) > 500;
  });
  (void)Refused;
}

TEST_F(Panels_On_X_Test, While_A_Panel_Waits_Only_It_Answers) {
  const TX_Image Shown = Start_Displaying();
  const TX_Image Before = Ask_For_A_File_Type();
  const TViewer_Layout L = Layout();
  // Clicks elsewhere change nothing: not the show mode, and no second panel opens.
  Click(L.Show_Gate());
  Click(L.Get_File());
  Click(L.Display_IQ_Values());
  X->Key("Next");
  Click(Message_Answer(L));
  const TX_Image After = Message_Gone(Before, "the message panel answered, and gone");
  EXPECT_FALSE(Ticked(After, L.Show_Gate()));
  EXPECT_TRUE(Ticked(After, L.Show_Emission()));
  EXPECT_FALSE(Shows_Button(After, L.Get_File_Cancel()));
  EXPECT_EQ(After.Differences(Shown, L.Graph()), 0);

  // The same while the get-file panel waits; its own lists still answer.
  Open_Get_File();
  Click(L.Show_Gate());
  Click(L.Save_Binary());
  Click(L.Get_File_Cancel());
  const TX_Image Cancelled = Look_Until(
      "the get-file panel cancelled, the display panel back",
      [&](const TX_Image& P, const TViewer_Layout& Now) {
        return !Shows_Button(P, Now.Get_File_Cancel()) && Shows_Button(P, Now.Do_Save());
      },
      "x_after_clicks_outside_the_panel");
  EXPECT_FALSE(Ticked(Cancelled, L.Show_Gate()));
  EXPECT_FALSE(Ticked(Cancelled, L.Save_Binary()));
  EXPECT_EQ(Cancelled.Differences(Shown, L.Graph()), 0);
}

TEST_F(Panels_On_X_Test, Enter_Accepts_And_Escape_Cancels_And_A_Double_Click_Opens_A_File) {
  // Another file above the sample in the list: the list's first row shows its top.
  Write_Png_Named_Rqm(X->Work_Folder() / "picture.rqm");
  const TX_Image Shown = Start_Displaying();
  for (const char* Key : {"Return", "Escape", "KP_Enter"}) {
    SCOPED_TRACE(Key);
    const TX_Image Asked = Ask_For_A_File_Type();
    X->Key(Key);
    Message_Gone(Asked, std::string(Key) + " answers the message panel");
  }

  // Escape cancels the get-file panel: everything as it was.
  Open_Get_File();
  X->Key("Escape");
  Display_Back(Shown, "Escape cancels the get-file panel");

  // Enter accepts the file selected in it.
  Open_Get_File();
  X->Key("Return");
  Look_Until(
      "Enter opens the selected file",
      [](const TX_Image& P, const TViewer_Layout& L) {
        return !Shows_Button(P, L.Get_File_Cancel()) && Shows_File_Info(P, L);
      },
      "x_enter_opens_the_file");

  // A double click on a file opens it.
  Display_Values();
  const TX_Image Panel = Open_Get_File();
  const TX_Rect Files = Files_List_Area(Panel, Layout());
  const auto [First, Last] = Selected_Rows(Panel, Files);
  ASSERT_GE(First, 0) << "the sample is selected";
  X->Double_Click(Middle_X(Files), (First + Last) / 2);
  Look_Until("a double click opens the file", [](const TX_Image& P, const TViewer_Layout& L) {
    return !Shows_Button(P, L.Get_File_Cancel()) && Shows_File_Info(P, L);
  });
}
