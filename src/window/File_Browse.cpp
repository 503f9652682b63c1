#include "window/File_Browse.h"

#include "controls/Directory_Walk.h"
#include "controls/Kw_Button_V1.h"
#include "controls/Kw_Panel_V1.h"
#include "controls/New_Dir_Entry.h"
#include "data/Tarnel_Data.h"
#include "data/Uti.h"
#include "platform/gui/Directory_List.h"
#include "platform/gui/File_List.h"
#include "platform/gui/Label.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "window/Palette.h"
#include "window/Tarnel_Main.h"
#include "window/Window_State.h"

#include <memory>
#include <vector>

namespace {

constexpr TColor Lbl_Caption_Color = clWhite;

void Caption_Label(TLabel* Label, int Top, int Left, const std::string& Text) {
  Label->Set_Top(Top);
  Label->Set_Left(Left);
  Label->Set_Caption(Text);
  Label->Set_ParentColor(false);
  Label->Set_Color(Blue_Grey);
  Label->Font->Set_Size(11);
  Label->Font->Set_Color(Lbl_Caption_Color);
  Label->Font_Changed();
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

// Where the get-file panel opens when the last used folder is gone (the design's own "d:\data"
// never exists here): the folder of the file on display, the working directory, the home
// folder. The root of the program's drive is the last resort.
std::vector<std::string> Fallback_Folders() {
  std::vector<std::string> Folders;
  if (!Data_State.Loaded_File_Path.empty())
    Folders.push_back(Extract_File_Path(Data_State.Loaded_File_Path));
  try {
    Folders.push_back(Get_Current_Dir());
  } catch (const EInOutError&) {
    // A working directory removed meanwhile has no name to go back to.
  }
  Folders.push_back(User_Home_Directory());
  for (std::string& Folder : Folders)
    Folder = Exclude_Trailing_Path_Delimiter(Folder);
  return Folders;
}

} // namespace

void Create_GetFile_Browse() {
  TKw_Panel_V1* B = Main_Scr->Pnl_GetFile_Browse;
  Browse_Method = &Window_State.The_Browse_Method;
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
  Files_List->OnDblClick = [](TObject* S) { Browse_Method->Files_List_DblClick(S); };
  Filters_List = new TFilterComboBox(Main_Scr);
  Filters_List->Set_Parent(B);
  Btn_New_Dir = new TKw_Button_V1(Main_Scr);
  Btn_New_Dir->Set_Parent(B);
  Btn_New_Dir->Set_OnChange_State([](TObject* S) { Browse_Method->New_Directory(S); });
  Window_State.New_Dir_Entry = std::make_unique<TNew_Dir_Entry>(Main_Scr, Directory_List);
  New_Dir_Value = Window_State.New_Dir_Entry->Name_Field();
  New_Dir_Bitmap = Window_State.New_Dir_Entry->Picture();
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

  Give_New_Dir_Button_Look(Btn_New_Dir, B->Color_Ground(), 32, 32);
  Btn_New_Dir->Repaint();
  Btn_New_Dir->Set_Left(B->Width() / 2 - Btn_New_Dir->Width() - 10);
  Btn_New_Dir->Set_Top(Drive_List->Top() - 10);

  Window_State.New_Dir_Entry->Hide();
  Filters_List->Set_Filter("(*.*)|*.*");
  Filters_List->Set_Filter(Filters_Type);

  Files_List->Set_ItemIndex(-1);
  Directory_List->Clear_Items();
  Drive_List->Set_DirList(Directory_List);
  Directory_List->Set_FileList(Files_List);
  Resize_Panel_GetFile();

  if (Walk_To_Directory(Drive_List, Directory_List, Last_Used_Directory)) {
    const std::string Found = Find_Last_Used_File(File_extension);
    if (!Found.empty()) {
      Files_List->Set_FileName(Found);
      Result = Files_List->ItemIndex() >= 0;
    } else {
      Files_List->Set_ItemIndex(-1);
    }
    return Result;
  }
  // Fallback: where the user most likely looks instead.
  bool Found = false;
  for (const std::string& Folder : Fallback_Folders())
    if (Walk_To_Directory(Drive_List, Directory_List, Folder)) {
      Last_Used_Directory = Folder;
      Found = true;
      break;
    }
  if (!Found) {
    Last_Used_Directory = Drive_Root(Extract_File_Drive(Prog_Dir));
    Open_Drive_Root(Drive_List, Directory_List, Last_Used_Directory);
  }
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

void TBrowse_Method::Files_List_DblClick(TObject* Sender) {
  (void)Sender;
  if (Files_List->ItemIndex() >= 0 && Main_Scr->Btn_Pnl_GetFile_Accept->Visible())
    Exit_Panel = Exit_Panel_Accepted;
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
  Btn_New_Dir->Set_Status(Btn_Off);
  Window_State.New_Dir_Entry->NewDir();
}

void TBrowse_Method::GoBackDir(std::string& Dir) {
  Go_Back_Dir(Dir);
}
