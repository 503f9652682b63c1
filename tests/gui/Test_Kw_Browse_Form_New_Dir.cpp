// The selection form's new-folder flow: the folder made at once, its name typed in place, and
// how Enter, Escape, the loss of the focus and unusable names end it.
#include "Test_Kw_Browse_Form_Fixture.h"

#include "Message_Recorder.h"

TEST_F(Kw_Browse_Form_Test, New_Folder_Named_With_Enter_Is_Opened_And_Can_Be_Accepted) {
  Browse->Set_Selected_Directory(Data);
  ASSERT_TRUE(Open_And_Answer([&](TFiche& F) {
    TFiche::Press(F.New_Dir);
    ASSERT_TRUE(Exists("data/New Folder"));
    EXPECT_EQ(Get_Current_Dir(), Data);
    ASSERT_TRUE(F.Name->Visible());
    EXPECT_TRUE(F.Name->Line_Edit()->hasFocus());
    EXPECT_EQ(F.Name->Text(), "New Folder");
    EXPECT_EQ(F.Name->SelLength(), 10);
    EXPECT_EQ(F.Dirs->Directory(), Data + "/New Folder");
    EXPECT_EQ(F.Dirs->ItemIndex(), -1);

    // The picture, then the field, over the new folder's line (the last item).
    const int Last = F.Dirs->Count() - 1;
    const TRect R = F.Dirs->ItemRect(Last);
    ASSERT_TRUE(F.Picture->Visible());
    EXPECT_EQ(F.Picture->BoundsRect(),
              Rect(R.Left + (Last + 1) * 3, R.Top, R.Left + (Last + 1) * 3 + 16, R.Top + 16));
    EXPECT_EQ(F.Name->BoundsRect(), Rect(F.Picture->Left() + 16, R.Top, R.Right, R.Bottom + 4));
    TFiche::Settle();
    EXPECT_FALSE(F.New_Dir->Visible()) << "no folder is selected while the name is typed";
    Review_Window(F.Form, "browse_form_new_folder");

    F.Type_Name("Test", Qt::Key_Return);
    EXPECT_FALSE(F.Name->Visible());
    EXPECT_FALSE(F.Picture->Visible());
    EXPECT_EQ(F.Dirs->Directory(), Data + "/Test");
    EXPECT_EQ(F.Dirs->ItemIndex(), Last);
    TFiche::Settle();
    EXPECT_TRUE(F.New_Dir->Visible());
    F.Press_Accept();
  }));
  EXPECT_TRUE(Exists("data/Test"));
  EXPECT_FALSE(Exists("data/New Folder"));
  EXPECT_EQ(Browse->Selected_Directory(), Data + "/Test");
  EXPECT_FALSE(Browse->Canceled());
}

TEST_F(Kw_Browse_Form_Test, New_Folder_Abandoned_Or_Badly_Named_Leaves_Nothing_Behind) {
  struct TCase {
    const char* Name;
    std::function<void(TFiche&)> End;
    std::string Directory_After;
    // What the person is told: a name that cannot be a folder leaves the field open for another
    // (Escape then ends the flow); a folder the file system refuses ends the flow.
    std::string Told = "";
    bool Field_Stays = false;
  };
  const std::vector<TCase> Cases = {
      {"Escape", [](TFiche& F) { F.Type_Name("Typed", Qt::Key_Escape); }, Data},
      {"focus lost", [](TFiche& F) { F.Files->List_Widget()->setFocus(); }, Data},
      {"empty name", [](TFiche& F) { F.Type_Name("", Qt::Key_Return); }, Data,
       "A folder needs a name.", true},
      {"dot", [](TFiche& F) { F.Type_Name(".", Qt::Key_Return); }, Data, "names a folder", true},
      {"dot dot", [](TFiche& F) { F.Type_Name("..", Qt::Key_Return); }, Data, "names a folder",
       true},
      {"separator", [](TFiche& F) { F.Type_Name("x/y", Qt::Key_Return); }, Data,
       "cannot hold \"/\"", true},
      {"a name taken by a file", [](TFiche& F) { F.Type_Name("notes", Qt::Key_Return); }, Data,
       "notes"},
      {"an existing folder opens", [](TFiche& F) { F.Type_Name("b", Qt::Key_Return); },
       Data + "/b"},
  };
  const std::vector<std::string> Before = Entries("data");
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Browse->Set_Selected_Directory(Data);
    ASSERT_TRUE(Open_And_Answer([&](TFiche& F) {
      TFiche::Press(F.New_Dir);
      ASSERT_TRUE(Exists("data/New Folder"));
      TMessage_Recorder Recorder;
      C.End(F);
      Application->ProcessMessages();
      if (C.Told.empty()) {
        EXPECT_TRUE(Recorder.Texts.empty());
      } else {
        ASSERT_EQ(Recorder.Texts.size(), 1u);
        EXPECT_NE(Recorder.Texts[0].find(C.Told), std::string::npos) << Recorder.Texts[0];
      }
      EXPECT_EQ(F.Name->Visible(), C.Field_Stays);
      if (C.Field_Stays) {
        EXPECT_TRUE(Exists("data/New Folder"));
        F.Type_Name("", Qt::Key_Escape);
        Application->ProcessMessages();
      }
      EXPECT_FALSE(F.Name->Visible());
      EXPECT_FALSE(F.Picture->Visible());
      EXPECT_EQ(F.Dirs->Directory(), C.Directory_After);
      EXPECT_EQ(Entries("data"), Before);
      EXPECT_EQ(Get_Current_Dir(), Data);
      F.Press_Cancel();
    }));
  }
}

TEST_F(Kw_Browse_Form_Test, An_Answer_While_The_Name_Is_Typed_Abandons_The_New_Folder) {
  struct TCase {
    const char* Name;
    bool Accept;
  };
  for (const TCase& C : {TCase{"Accept", true}, TCase{"Cancel", false}}) {
    SCOPED_TRACE(C.Name);
    Browse->Set_Selected_Directory(Data);
    ASSERT_TRUE(Open_And_Answer([&](TFiche& F) {
      TFiche::Press(F.New_Dir);
      ASSERT_TRUE(F.Name->Visible());
      QTest::keyClicks(F.Name->Line_Edit(), "Half");
      C.Accept ? F.Press_Accept() : F.Press_Cancel();
    }));
    EXPECT_FALSE(Exists("data/New Folder"));
    EXPECT_FALSE(Exists("data/Half"));
    EXPECT_EQ(Browse->Selected_Directory(), Data);
    EXPECT_EQ(Browse->Canceled(), !C.Accept);
  }
}

TEST_F(Kw_Browse_Form_Test, An_Existing_New_Folder_Is_Taken_And_Kept_When_Not_Empty) {
  Browse->Set_Selected_Directory(Tree + "/full");
  ASSERT_TRUE(Open_And_Answer([&](TFiche& F) {
    TFiche::Press(F.New_Dir);
    ASSERT_TRUE(F.Name->Visible());
    EXPECT_EQ(F.Dirs->Directory(), Tree + "/full/New Folder");
    F.Type_Name("Renamed", Qt::Key_Return);
    // Its contents are never thrown away: the folder stays, and the named one is made beside it.
    EXPECT_EQ(F.Dirs->Directory(), Tree + "/full/Renamed");
    F.Press_Cancel();
  }));
  EXPECT_TRUE(Exists("full/New Folder/keep.txt"));
  EXPECT_TRUE(Exists("full/Renamed"));
}

TEST_F(Kw_Browse_Form_Test, New_Folder_Opens_The_Selected_Item_First) {
  Browse->Set_Selected_Directory(Data);
  ASSERT_TRUE(Open_And_Answer([&](TFiche& F) {
    // Select the "run" folder without opening it, then ask for a new folder.
    for (int I = 0; I < F.Dirs->Count(); ++I)
      if (F.Dirs->GetItemPath(I) == Data + "/run")
        F.Dirs->Set_ItemIndex(I);
    TFiche::Press(F.New_Dir);
    EXPECT_TRUE(Exists("data/run/New Folder"));
    F.Type_Name("", Qt::Key_Escape);
    EXPECT_EQ(F.Dirs->Directory(), Data + "/run");
    F.Press_Cancel();
  }));
  EXPECT_EQ(Entries("data/run"), std::vector<std::string>{});
}
