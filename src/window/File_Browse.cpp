#include "window/File_Browse.h"

#include "controls/Kw_Button_V1.h"
#include "controls/Kw_Panel_V1.h"
#include "data/Tarnel_Data.h"
#include "data/Uti.h"
#include "platform/gui/Directory_List.h"
#include "platform/gui/Edit.h"
#include "platform/gui/File_List.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "window/Tarnel_Main.h"

TBrowse_Method* Browse_Method = nullptr;
TLabel* Lbl_Drive = nullptr;
TDriveComboBox* Drive_List = nullptr;
TLabel* Lbl_Directory = nullptr;
TDirectoryListBox* Directory_List = nullptr;
TLabel* Lbl_Files = nullptr;
TFileListBox* Files_List = nullptr;
TFilterComboBox* Filters_List = nullptr;
TKw_Button_V1* Btn_New_Dir = nullptr;
TEdit* New_Dir_Value = nullptr;
TImage* New_Dir_Bitmap = nullptr;
int Dir_Selected = 0;

namespace {

constexpr int offset = 3;
constexpr TColor Lbl_Caption_Color = 0xFFFFFF;
const char* const New_Folder = "New Folder";

// One browse method for the life of the program; the window owns the controls.
TBrowse_Method The_Browse_Method;

void Caption_Label(TLabel* Label, int Top, int Left, const std::string& Text) {
  Label->Set_Top(Top);
  Label->Set_Left(Left);
  Label->Set_Caption(Text);
  Label->Set_ParentColor(false);
  Label->Set_Color(7358528);
  Label->Font->Set_Size(11);
  Label->Font->Set_Color(Lbl_Caption_Color);
  Label->Font_Changed();
}

// A directory and a name inside it.
std::string Join(const std::string& Dir, const std::string& Name) {
  return Include_Trailing_Path_Delimiter(Dir) + Name;
}

// The last used file at opening: as stored, else with the caller's extension.
std::string Find_Last_Used_File(const std::string& File_extension) {
  TSearch_Rec Rec;
  const std::string Stored = Make_Path_And_File_NameExt(Last_Used_Directory, Last_Used_FileName);
  if (!Last_Used_FileName.empty() && Find_Entry(Stored, Rec) && !Rec.Is_Directory)
    return Stored;
  const std::string With_Ext = Stored + File_extension;
  if (!Last_Used_FileName.empty() && Find_Entry(With_Ext, Rec) && !Rec.Is_Directory)
    return With_Ext;
  return {};
}

// Steps 1 to 4 of ending the name entry: back to the parent, the "New Folder" removed when empty.
std::string Leave_New_Folder() {
  Directory_List->Set_ItemIndex(Dir_Selected);
  std::string S = Directory_List->GetItemPath(Dir_Selected);
  const std::string Dir_To_Remove = S;
  Browse_Method->GoBackDir(S);
  Remove_Empty_Folder(S, Dir_To_Remove);
  return S;
}

void Hide_Name_Entry() {
  New_Dir_Value->Set_Visible(false);
  New_Dir_Bitmap->Set_Visible(false);
}

void Abandon_Name_Entry() {
  const std::string S = Leave_New_Folder();
  Hide_Name_Entry();
  Directory_List->Set_Directory(S);
}

} // namespace

void Create_GetFile_Browse() {
  TKw_Panel_V1* B = Main_Scr->Pnl_GetFile_Browse;
  Browse_Method = &The_Browse_Method;
  Lbl_Drive = new TLabel(Main_Scr);
  Lbl_Drive->Set_Parent(B);
  Drive_List = new TDriveComboBox(Main_Scr);
  Drive_List->Set_Parent(B);
  Drive_List->OnChange = [](TObject* S) { Browse_Method->Drive_List_Change(S); };
  Lbl_Directory = new TLabel(Main_Scr);
  Lbl_Directory->Set_Parent(B);
  Directory_List = new TDirectoryListBox(Main_Scr);
  Directory_List->Set_Parent(B);
  Directory_List->OnChange = [](TObject* S) { Browse_Method->Directory_List_Change(S); };
  Directory_List->OnClick = [](TObject* S) { Browse_Method->Directory_List_Change(S); };
  Lbl_Files = new TLabel(Main_Scr);
  Lbl_Files->Set_Parent(B);
  Files_List = new TFileListBox(Main_Scr);
  Files_List->Set_Parent(B);
  Files_List->OnChange = [](TObject* S) { Browse_Method->Files_List_Change(S); };
  Filters_List = new TFilterComboBox(Main_Scr);
  Filters_List->Set_Parent(B);
  Btn_New_Dir = new TKw_Button_V1(Main_Scr);
  Btn_New_Dir->Set_Parent(B);
  Btn_New_Dir->Set_OnChange_State([](TObject* S) { Browse_Method->New_Directory(S); });
  New_Dir_Value = new TEdit(Main_Scr);
  New_Dir_Value->Set_Parent(Directory_List);
  New_Dir_Value->OnKeyPress = [](TObject* S, char32_t& Key) {
    Browse_Method->NewDirValueKeyPress(S, Key);
  };
  New_Dir_Value->OnExit = [](TObject* S) { Browse_Method->NewDirValueExit(S); };
  New_Dir_Value->Set_Visible(false);
  New_Dir_Bitmap = new TImage(Main_Scr);
  New_Dir_Bitmap->Set_Parent(Directory_List);
  New_Dir_Bitmap->Set_Visible(false);
}

bool Open_GetFile_Browse(const std::string& File_extension) {
  TKw_Panel_V1* B = Main_Scr->Pnl_GetFile_Browse;
  bool Result = false;
  Caption_Label(Lbl_Drive, 10, 10, "Drive");
  Drive_List->SetBounds(10, Lbl_Drive->Height() + 10, 120, Drive_List->Height());
  Caption_Label(Lbl_Directory, Drive_List->Top() + Drive_List->Height() + 10, 10, "Directory");
  const int Dir_Top = Lbl_Directory->Top() + Lbl_Directory->Height() + 5;
  Directory_List->SetBounds(10, Dir_Top, B->Width() / 2 - 20, B->Height() - Dir_Top - 10);
  Caption_Label(Lbl_Files, 10, B->Width() / 2 + 10, "Files");
  Files_List->Set_ShowGlyphs(true);
  const int Files_Top = Lbl_Files->Top() + Lbl_Files->Height() + 5;
  Files_List->SetBounds(Lbl_Files->Left(), Files_Top, B->Width() / 2 - 20,
                        B->Height() - Files_Top - 10);
  Filters_List->Set_Visible(true);
  Filters_List->Set_FileList(Files_List);

  Btn_New_Dir->Set_Color_Button_Off(B->Color_Ground());
  Btn_New_Dir->Set_Color_Button_On(B->Color_Ground());
  Btn_New_Dir->Set_Color_BorderBR(B->Color_Ground());
  Btn_New_Dir->Set_Color_BorderTL(B->Color_Ground());
  Btn_New_Dir->Set_Allow_MO_Change(false);
  Btn_New_Dir->Set_Image_Visible(true);
  Btn_New_Dir->Set_Status(Btn_Off);
  Btn_New_Dir->Set_Image_Name_On("New_Repertoire_32X32");
  Btn_New_Dir->Set_Image_Name_Off("New_Repertoire_32X32");
  Btn_New_Dir->Set_Image_Size(32);
  Btn_New_Dir->Set_Width_Button(32);
  Btn_New_Dir->Set_Height_Button(32);
  Btn_New_Dir->Repaint();
  Btn_New_Dir->Set_Left(B->Width() / 2 - Btn_New_Dir->Width() - 10);
  Btn_New_Dir->Set_Top(Drive_List->Top() - 10);

  New_Dir_Value->Set_BorderStyle(bsSingle);
  Hide_Name_Entry();
  Filters_List->Set_Filter("(*.*)|*.*");
  Filters_List->Set_Filter(Filters_Type);

  Files_List->Set_ItemIndex(-1);
  Directory_List->Clear_Items();
  Drive_List->Set_DirList(Directory_List);
  Directory_List->Set_FileList(Files_List);
  Resize_Panel_GetFile();

  // Walk from the drive's root down to the last used directory, one level a pass.
  if (Directory_Exists(Last_Used_Directory)) {
    Drive_List->Set_Drive(Last_Used_Directory);
    Drive_List->Repaint();
    Directory_List->Reread();
    Directory_List->Set_Directory(Directory_List->GetItemPath(0));
    int Istart = 0;
    bool New_Pass = true;
    while (New_Pass) {
      New_Pass = false;
      for (int I = Istart; I < Directory_List->Count(); ++I) {
        const std::string S = Directory_List->GetItemPath(I);
        if (Last_Used_Directory.compare(0, S.size(), S) != 0 ||
            S.size() > Last_Used_Directory.size())
          continue;
        if (S.size() == Last_Used_Directory.size()) {
          Directory_List->Set_ItemIndex(I);
          Directory_List->OpenCurrent();
          const std::string Found = Find_Last_Used_File(File_extension);
          if (!Found.empty()) {
            Files_List->Set_FileName(Found);
            Result = Files_List->ItemIndex() >= 0;
          } else {
            Files_List->Set_ItemIndex(-1);
          }
          return Result;
        }
        if (Last_Used_Directory[S.size()] == Path_Delim()) {
          Directory_List->Set_ItemIndex(I);
          Directory_List->OpenCurrent();
          Istart += 1;
          New_Pass = true;
          break;
        }
      }
    }
  }
  // Fallback: the root of the program's drive.
  Last_Used_Directory = Drive_Root(Extract_File_Drive(Prog_Dir));
  Drive_List->Set_Drive(Last_Used_Directory);
  Directory_List->Set_Directory(Last_Used_Directory);
  Files_List->Set_ItemIndex(-1);
  Init_Display();
  return false;
}

void Resize_Panel_GetFile() {
  TMain_Scr* F = Main_Scr;
  const int WG = F->Pnl_GetFile->Width();
  const int HG = F->Pnl_GetFile->Height();
  TKw_Panel_V1* B = F->Pnl_GetFile_Browse;
  TLabel* L = F->Lbl_Pnl_GetFile;
  L->Set_Top(5);
  L->Set_Left((WG - L->Width()) / 2);
  const int B_Top = L->Top() + L->Height() + 5;
  B->SetBounds(5, B_Top, WG - 10, HG - B_Top - (F->Btn_Pnl_GetFile_Accept->Height() + 10));
  F->Btn_Pnl_GetFile_Cancel->Set_Top(HG - F->Btn_Pnl_GetFile_Cancel->Height() - 5);
  F->Btn_Pnl_GetFile_Accept->Set_Top(F->Btn_Pnl_GetFile_Cancel->Top());
  F->Btn_Pnl_GetFile_Accept->Set_Left(B->Left() + B->Width() - F->Btn_Pnl_GetFile_Accept->Width());
  F->Btn_Pnl_GetFile_Cancel->Set_Left(F->Btn_Pnl_GetFile_Accept->Left() -
                                      F->Btn_Pnl_GetFile_Cancel->Width() - 5);
  Directory_List->Set_Height(B->Height() - Directory_List->Top() - 10);
  Directory_List->Set_Width(B->Width() / 2 - 20);
  Lbl_Files->Set_Left(B->Width() / 2 + 10);
  Files_List->SetBounds(
      Lbl_Files->Left(), Lbl_Files->Top() + Lbl_Files->Height() + 5, B->Width() / 2 - 20,
      B->Height() - (Lbl_Files->Top() + Lbl_Files->Height() + 5) - Filters_List->Height() - 15);
  Filters_List->SetBounds(Files_List->Left(), Files_List->Top() + Files_List->Height() + 5,
                          Files_List->Width(), Filters_List->Height());
  Btn_New_Dir->Set_Left(B->Width() / 2 - Btn_New_Dir->Width() - 10);
  Btn_New_Dir->Set_Top(Drive_List->Top() - 10);
}

void Init_Display() {
  if (Files_List->ItemIndex() >= 0) {
    Main_Scr->Btn_Pnl_GetFile_Accept->Set_Visible(true);
  } else {
    Main_Scr->Btn_Pnl_GetFile_Accept->Set_Visible(false);
    Main_Scr->Pnl_GetFile->Repaint();
  }
}

void TBrowse_Method::Drive_List_Change(TObject* Sender) {
  (void)Sender;
  Init_Display();
}

void TBrowse_Method::Directory_List_Change(TObject* Sender) {
  (void)Sender;
  Init_Display();
}

void TBrowse_Method::Files_List_Change(TObject* Sender) {
  (void)Sender;
  if (Files_List->ItemIndex() < 0)
    return;
  Pick_File(Directory_List->Directory(), Extract_File_Name(Files_List->FileName()));
  Init_Display();
}

void Pick_File(const std::string& Directory, const std::string& File_Name_With_Ext) {
  Last_Used_Directory = Directory;
  Last_Used_FileName_WithExt = File_Name_With_Ext;
  Last_Used_FileName = RemoveFileExtension(Last_Used_FileName_WithExt);
  const std::string Dir = Include_Trailing_Path_Delimiter(Last_Used_Directory);
  Path_And_File_NameExt = Dir + Last_Used_FileName_WithExt;
  Path_And_File_Name = Dir + Last_Used_FileName;
}

void TBrowse_Method::New_Directory(TObject* Sender) {
  (void)Sender;
  Directory_List->OpenCurrent();
  const std::string Dir = Directory_List->Directory();
  try {
    Set_Current_Dir(Dir);
    Create_Dir(New_Folder);
  } catch (const EInOutError&) {
    // An existing "New Folder" is taken as the new one.
  }
  if (!Directory_Exists(Join(Dir, New_Folder)))
    return; // nothing could be made here: no name to ask for
  Directory_List->Set_Directory(Join(Dir, New_Folder));
  Btn_New_Dir->Set_Status(Btn_Off);
  TRect R = Directory_List->ItemRect(Directory_List->ItemIndex());
  Dir_Selected = Directory_List->ItemIndex();
  Directory_List->Set_ItemIndex(-1);
  const int N = Directory_List->Count();
  New_Dir_Bitmap->Set_Visible(true);
  New_Dir_Bitmap->SetBounds(R.Left + N * offset, R.Top, New_Dir_Bitmap->Picture->Width(),
                            New_Dir_Bitmap->Picture->Height());
  R.Left = New_Dir_Bitmap->Left() + New_Dir_Bitmap->Width();
  New_Dir_Value->Set_Text(New_Folder);
  New_Dir_Value->SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top + 4);
  New_Dir_Value->Set_Visible(true);
  New_Dir_Value->BringToFront();
  New_Dir_Value->SetFocus();
  New_Dir_Value->SelectAll();
}

void TBrowse_Method::NewDirValueKeyPress(TObject* Sender, char32_t& Key) {
  (void)Sender;
  if (Key == 13) {
    const std::string Name = New_Dir_Value->Text();
    const std::string S = Leave_New_Folder();
    // A name that cannot be a folder here ends the flow as Escape does.
    const bool Made = Make_Folder(S, Name);
    Hide_Name_Entry();
    Directory_List->Set_Directory(Made ? Join(S, Name) : S);
  } else if (Key == 27) {
    Abandon_Name_Entry();
  }
}

void TBrowse_Method::NewDirValueExit(TObject* Sender) {
  (void)Sender;
  if (!New_Dir_Value->Visible())
    return;
  Abandon_Name_Entry();
}

void TBrowse_Method::GoBackDir(std::string& Dir) {
  Go_Back_Dir(Dir);
}
