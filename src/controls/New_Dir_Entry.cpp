#include "controls/New_Dir_Entry.h"

#include "controls/Kw_Button_V1.h"
#include "platform/gui/Directory_List.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Image.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Message_Box.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"

namespace {

// Indent of the directory list, in pixels per item, to place the folder picture.
constexpr int offset = 3;
const char* const New_Folder = "New Folder";

std::string Join(const std::string& Dir, const std::string& Name) {
  return Include_Trailing_Path_Delimiter(Dir) + Name;
}

} // namespace

TNew_Dir_Entry::TNew_Dir_Entry(QWidget* Owner, TDirectoryListBox* List)
    : FList(List), FName_Field(new TEdit(Owner)), FPicture(new TImage(Owner)) {
  FName_Field->Set_Parent(List);
  FName_Field->Set_BorderStyle(bsSingle);
  FName_Field->Set_Visible(false);
  FName_Field->OnKeyPress = [this](TObject* Sender, char32_t& Key) {
    NewDirValueKeyPress(Sender, Key);
  };
  FName_Field->OnExit = [this](TObject* Sender) { NewDirValueExit(Sender); };
  FPicture->Set_Parent(List);
  FPicture->Set_Visible(false);
}

TNew_Dir_Entry::~TNew_Dir_Entry() {
  // The field goes with its owner and may outlive the entry: it must call nothing then.
  if (FName_Field) {
    FName_Field->OnKeyPress = nullptr;
    FName_Field->OnExit = nullptr;
  }
}

TEdit* TNew_Dir_Entry::Name_Field() const {
  return FName_Field;
}

void TNew_Dir_Entry::NewDir() {
  FList->OpenCurrent();
  const std::string Dir = FList->Directory();
  try {
    Set_Current_Dir(Dir);
    Create_Dir(New_Folder);
  } catch (const EInOutError&) {
    // An existing "New Folder" is taken as the new one.
  }
  if (!Directory_Exists(Join(Dir, New_Folder)))
    return; // nothing could be made here: no name to ask for
  FList->Set_Directory(Join(Dir, New_Folder));
  TRect R = FList->ItemRect(FList->ItemIndex());
  FDir_Selected = FList->ItemIndex();
  FList->Set_ItemIndex(-1);
  const int N = FList->Count();
  FPicture->Set_Visible(true);
  FPicture->SetBounds(R.Left + N * offset, R.Top, FPicture->Picture->Width(),
                      FPicture->Picture->Height());
  // The list's view is a window of its own: the picture must lie above it.
  FPicture->raise();
  R.Left = FPicture->Left() + FPicture->Width();
  FName_Field->Set_Text(New_Folder);
  FName_Field->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top + 4);
  FName_Field->Set_Visible(true);
  FName_Field->BringToFront();
  FName_Field->SetFocus();
  FName_Field->SelectAll();
  Changed();
}

void TNew_Dir_Entry::NewDirValueKeyPress(TObject* Sender, char32_t& Key) {
  (void)Sender;
  if (Key == VK_RETURN) {
    const std::string Name = FName_Field->Text();
    // A name that cannot be a folder anywhere is said so, and the field waits for another.
    const std::string Fault = Folder_Name_Fault(Name);
    if (!Fault.empty()) {
      Key = 0;
      ShowMessage(Fault);
      if (FName_Field) {
        FName_Field->SetFocus();
        FName_Field->SelectAll();
      }
      return;
    }
    const std::string S = Leave_New_Folder();
    // A folder the file system refuses ends the flow as Escape does, said so; an existing
    // folder of that name is opened.
    std::string Why;
    const bool Made = Make_Folder(S, Name, &Why);
    Hide();
    FList->Set_Directory(Made ? Join(S, Name) : S);
    if (!Made)
      ShowMessage(Why);
  } else if (Key == VK_ESCAPE) {
    Abandon();
  }
}

void TNew_Dir_Entry::NewDirValueExit(TObject* Sender) {
  (void)Sender;
  Abandon_Name_Entry();
}

void TNew_Dir_Entry::Abandon_Name_Entry() {
  if (!FName_Field->Visible())
    return;
  Abandon();
}

void TNew_Dir_Entry::Hide() {
  FName_Field->Set_Visible(false);
  FPicture->Set_Visible(false);
  Changed();
}

std::string TNew_Dir_Entry::Leave_New_Folder() {
  FList->Set_ItemIndex(FDir_Selected);
  std::string S = FList->GetItemPath(FDir_Selected);
  const std::string Dir_To_Remove = S;
  Go_Back_Dir(S);
  Remove_Empty_Folder(S, Dir_To_Remove);
  return S;
}

void TNew_Dir_Entry::Abandon() {
  const std::string S = Leave_New_Folder();
  Hide();
  FList->Set_Directory(S);
}

void TNew_Dir_Entry::Changed() {
  if (OnChange_State)
    OnChange_State(this);
}

void Give_New_Dir_Button_Look(TKw_Button_V1* Btn, TColor Ground, int32_t Width_Button,
                              int32_t Height_Button) {
  Btn->Set_Color_Button_Off(Ground);
  Btn->Set_Color_Button_On(Ground);
  Btn->Set_Color_BorderBR(Ground);
  Btn->Set_Color_BorderTL(Ground);
  Btn->Set_Allow_MO_Change(false);
  Btn->Set_Image_Visible(true);
  Btn->Set_Status(Btn_Off);
  Btn->Set_Image_Name_On("New_Repertoire_32X32");
  Btn->Set_Image_Name_Off("New_Repertoire_32X32");
  Btn->Set_Image_Size(32);
  Btn->Set_Width_Button(Width_Button);
  Btn->Set_Height_Button(Height_Button);
}
