// The selection form's new-folder flow: a "New Folder" is made at once in the selected
// directory and shown with a name field over its line; Enter gives it the typed name, Escape or
// the loss of the focus takes it back.
#include "controls/Kw_Browse_V1.h"

#include "platform/gui/Directory_List.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Image.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"

#include <algorithm>

namespace {

// Indent of the directory list, in pixels per item, to place the folder picture.
constexpr int offset = 3;
const char* const New_Folder = "New Folder";

std::string Join(const std::string& Dir, const std::string& Name) {
  return Include_Trailing_Path_Delimiter(Dir) + Name;
}

} // namespace

void TKw_Browse_V1::NewDir(TObject* Sender) {
  (void)Sender;
  FDirectoryList->OpenCurrent();
  const std::string Dir = FDirectoryList->Directory();
  try {
    Set_Current_Dir(Dir);
    Create_Dir(New_Folder);
  } catch (const EInOutError&) {
    // An existing "New Folder" is taken as the new one.
  }
  FBtn_New_Dir->Set_Status(Btn_Off);
  if (!Directory_Exists(Join(Dir, New_Folder)))
    return; // nothing could be made here: no name to ask for
  FDirectoryList->Set_Directory(Join(Dir, New_Folder));
  TRect R = FDirectoryList->ItemRect(FDirectoryList->ItemIndex());
  FDirSelected = FDirectoryList->ItemIndex();
  FDirectoryList->Set_ItemIndex(-1);
  const int N = FDirectoryList->Count();
  FNewDirBitmap->Set_Visible(true);
  FNewDirBitmap->SetBounds(R.Left + N * offset, R.Top, FNewDirBitmap->Picture->Width(),
                           FNewDirBitmap->Picture->Height());
  // The list's view is a window of its own: the picture must lie above it.
  FNewDirBitmap->raise();
  R.Left = FNewDirBitmap->Left() + FNewDirBitmap->Width();
  FNewDirValue->Set_Text(New_Folder);
  FNewDirValue->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top + 4);
  FNewDirValue->Set_Visible(true);
  FNewDirValue->BringToFront();
  FNewDirValue->SetFocus();
  FNewDirValue->SelectAll();
  // The layout hides the new-folder button while no folder is selected.
  Invalidate();
}

void TKw_Browse_V1::NewDirValueKeyPress(TObject* Sender, char32_t& Key) {
  (void)Sender;
  if (Key == 13) {
    const std::string Name = FNewDirValue->Text();
    const std::string S = Leave_New_Folder();
    // A name that cannot be a folder here ends the flow as Escape does; an existing folder of
    // that name is opened.
    const bool Made = Make_Folder(S, Name);
    Hide_Name_Entry();
    FDirectoryList->Set_Directory(Made ? Join(S, Name) : S);
  } else if (Key == 27) {
    Abandon_Name_Entry();
  }
}

void TKw_Browse_V1::NewDirValueExit(TObject* Sender) {
  (void)Sender;
  if (!FNewDirValue->Visible())
    return;
  Abandon_Name_Entry();
}

void TKw_Browse_V1::GoBackDir(std::string& Dir) {
  Go_Back_Dir(Dir);
}

std::string TKw_Browse_V1::Leave_New_Folder() {
  FDirectoryList->Set_ItemIndex(FDirSelected);
  std::string S = FDirectoryList->GetItemPath(FDirSelected);
  const std::string Dir_To_Remove = S;
  GoBackDir(S);
  Remove_Empty_Folder(S, Dir_To_Remove);
  return S;
}

void TKw_Browse_V1::Hide_Name_Entry() {
  FNewDirValue->Set_Visible(false);
  FNewDirBitmap->Set_Visible(false);
  Invalidate();
}

void TKw_Browse_V1::Abandon_Name_Entry() {
  const std::string S = Leave_New_Folder();
  FDirectoryList->Set_Directory(S);
  Hide_Name_Entry();
}
