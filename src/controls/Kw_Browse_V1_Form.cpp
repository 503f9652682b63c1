// The browse button's modal selection form: built at each opening, walked to the selected
// directory and file, laid out on every paint of the button, answered by "Accept" or "Cancel",
// then destroyed.
#include "controls/Kw_Browse_V1.h"

#include "controls/Directory_Walk.h"
#include "controls/New_Dir_Entry.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Directory_List.h"
#include "platform/gui/File_List.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/system/Files.h"
#include "platform/system/Paths.h"

namespace {

constexpr TColor Form_Color = 7358528;
constexpr TColor Form_Button_Color = 9463136;

// "Cancel" and "Accept": white captions inside, no mouse-over colour, no hand cursor.
void Give_Form_Button_Look(TKw_Button_V1* Btn, const std::string& Caption) {
  Btn->Set_Allow_MO_Change(false);
  Btn->Set_Allow_MC_Change(false);
  Btn->Set_Width_Button(80);
  Btn->Set_Height_Button(25);
  Btn->Set_Status(Btn_Off);
  Btn->Set_Color_Button_Off(Form_Button_Color);
  Btn->Set_Caption(Caption);
  Btn->Set_Caption_Pos(T_Inside);
  Btn->Set_Caption_Yofs(-2);
  Btn->Set_Caption_Height(-16);
  Btn->Set_Caption_Color(clWhite);
}

TLabel* Make_Label(TKw_Browse_V1* Owner, TForm* Form, const std::string& Text, TColor Color) {
  auto* Label = new TLabel(Owner);
  Label->Set_Parent(Form);
  Label->Set_Caption(Text);
  Label->Font->Set_Color(Color);
  Label->Font_Changed();
  return Label;
}

// The outer size of the form, frame included.
int Outer_Width(const TForm* Form) {
  return Form->frameGeometry().width();
}
int Outer_Height(const TForm* Form) {
  return Form->frameGeometry().height();
}

} // namespace

void TKw_Browse_V1::Open_Fiche_Browse() {
  Create_Fiche_Browse();
  try {
    Walk_To_Selected_Directory();
    const bool Files = FShowFilesList;
    FLabelFiles->Set_Visible(Files);
    FFilesList->Set_Visible(Files);
    FLabelFilter->Set_Visible(Files);
    FFilterList->Set_Visible(Files);
    FBtn_Cancel->Set_Status(Btn_Off);
    FBtn_Accept->Set_Status(Btn_Off);
    FFiche_Browse->ShowModal();
  } catch (...) {
    // A directory gone while the lists read it: no form may outlive the call.
    Destroy_Fiche_Browse();
    throw;
  }
  Destroy_Fiche_Browse();
}

void TKw_Browse_V1::Create_Fiche_Browse() {
  auto* Form = new TForm(this);
  Form->SetBounds(0, 200, 400, 500);
  Form->Set_Position(poScreenCenter);
  Form->Set_BorderIcons(0);
  Form->Set_Caption("Directory and file selection");
  Form->Set_Color(Form_Color);
  Form->OnResize = [this](TObject* Sender) { DoInvalidate(Sender); };
  // Closed by the window manager (no close box is offered): the same as "Cancel".
  Form->OnClose = [this](TObject* Sender, TCloseAction&) {
    if (FFiche_Browse && FFiche_Browse->ModalResult() == mrNone)
      DoCancel(Sender);
  };
  FFiche_Browse = Form;
  const int CW = Form->ClientWidth();
  const int CH = Form->ClientHeight();

  FBtn_Cancel = new TKw_Button_V1(this);
  FBtn_Cancel->Set_Parent(Form);
  Give_Form_Button_Look(FBtn_Cancel, "Cancel");
  FBtn_Cancel->Set_Top(CH - 5 - FBtn_Cancel->Height_Button());
  FBtn_Cancel->Set_Left(10);
  FBtn_Cancel->Set_OnChange_State([this](TObject* Sender) { DoCancel(Sender); });

  FLabelDrive = Make_Label(this, Form, "Drive", FCaption_Color);
  FLabelDrive->Set_Top(10);
  FLabelDrive->Set_Left(10);

  FDriveList = new TDriveComboBox(this);
  FDriveList->Set_Parent(Form);
  FDriveList->SetBounds(10, FLabelDrive->Height() + 10, 150, FDriveList->Height());

  FLabelDirectory = Make_Label(this, Form, "Directory", FCaption_Color);
  FLabelDirectory->Set_Top(FDriveList->Top() + FDriveList->Height() + 10);
  FLabelDirectory->Set_Left(10);

  FDirectoryList = new TDirectoryListBox(this);
  FDirectoryList->Set_Parent(Form);
  const int Dir_Top = FLabelDirectory->Top() + FLabelDirectory->Height() + 10;
  FDirectoryList->SetBounds(10, Dir_Top, FShowFilesList ? CW / 2 - 10 : CW - 20,
                            CH - Dir_Top - FLabelDirectory->Top() - 10);

  FBtn_Accept = new TKw_Button_V1(this);
  FBtn_Accept->Set_Parent(Form);
  Give_Form_Button_Look(FBtn_Accept, "Accept");
  FBtn_Accept->Set_Top(FBtn_Cancel->Top());
  FBtn_Accept->Set_Left(FBtn_Cancel->Left() + FBtn_Cancel->Width_Button() + 10);
  FBtn_Accept->Set_OnChange_State([this](TObject* Sender) { DoAccept(Sender); });

  FLabelFiles = Make_Label(this, Form, "Files", FCaption_Color);
  FLabelFiles->Set_Visible(true);
  FLabelFiles->Set_Top(10);
  FLabelFiles->Set_Left(FDirectoryList->Left() + FDirectoryList->Width() + 20);

  FFilesList = new TFileListBox(this);
  FFilesList->Set_Parent(Form);
  FFilesList->Set_Visible(FShowFilesList);
  FFilesList->Set_ShowGlyphs(true);
  const int Files_Top = FLabelFiles->Top() + FLabelFiles->Height() + 10;
  const int Files_Left = FLabelFiles->Left();
  FFilesList->SetBounds(Files_Left, Files_Top, Outer_Width(Form) - Files_Left - 10,
                        Outer_Height(Form) - Files_Top - 10);

  FLabelFilter = Make_Label(this, Form, "File type filter", FCaption_Color);

  FFilterList = new TFilterComboBox(this);
  FFilterList->Set_Parent(Form);
  FFilterList->Set_FileList(FFilesList);
  FFilterList->Set_Filter(FFilterType);

  FBtn_New_Dir = new TKw_Button_V1(this);
  FBtn_New_Dir->Set_Parent(Form);
  Give_New_Dir_Button_Look(FBtn_New_Dir, Form_Color, 50, 40);
  FBtn_New_Dir->Set_Left(FDriveList->Left() + FDriveList->Width() + 5);
  FBtn_New_Dir->Set_Top(FDriveList->Top() - 15);
  FBtn_New_Dir->Set_OnChange_State([this](TObject* Sender) { NewDir(Sender); });

  FNew_Dir_Entry = std::make_unique<TNew_Dir_Entry>(this, FDirectoryList);
  // The layout hides the new-folder button while no folder is selected.
  FNew_Dir_Entry->OnChange_State = [this](TObject*) { Invalidate(); };
  TImage* Picture = FNew_Dir_Entry->Picture();
  TBitmap Folder;
  Folder.LoadFromResourceName("REPERTOIRE");
  Picture->Picture->Assign(Folder);
  Picture->Picture_Changed();

  FFilesList->Set_ItemIndex(-1);
  FDriveList->Set_DirList(FDirectoryList);
  FDirectoryList->Set_FileList(FFilesList);
}

void TKw_Browse_V1::Walk_To_Selected_Directory() {
  if (Walk_To_Directory(FDriveList, FDirectoryList, FSelected_Directory)) {
    const std::string P =
        Include_Trailing_Path_Delimiter(FDirectoryList->Directory()) + FSelected_File;
    TSearch_Rec Rec;
    if (!FSelected_File.empty() && Find_Entry(P, Rec) && !Rec.Is_Directory)
      FFilesList->Set_FileName(P);
    else
      FFilesList->Set_ItemIndex(-1);
    return;
  }
  // Not there, or not reachable: the root of the program's drive.
  FSelected_Directory = Drive_Root(Extract_File_Drive(Program_Directory()));
  Open_Drive_Root(FDriveList, FDirectoryList, FSelected_Directory);
  FFilesList->Set_ItemIndex(-1);
}

void TKw_Browse_V1::Layout_Fiche_Browse() {
  // Paints during the building of the form find it incomplete.
  if (!FNew_Dir_Entry)
    return;
  const int CW = FFiche_Browse->ClientWidth();
  const int CH = FFiche_Browse->ClientHeight();
  FBtn_Cancel->Set_Top(CH - 5 - FBtn_Cancel->Height_Button());
  FBtn_Cancel->Set_Left(10);
  FDirectoryList->Set_Height(CH - FDirectoryList->Top() - FLabelDirectory->Top() - 10);
  FDirectoryList->Set_Width(FShowFilesList ? CW / 2 - 10 : CW - 20);
  FBtn_Accept->Set_Top(FBtn_Cancel->Top());
  FBtn_Accept->Set_Left(FBtn_Cancel->Left() + FBtn_Cancel->Width_Button() + 10);
  FLabelFiles->Set_Left(FDirectoryList->Left() + FDirectoryList->Width() + 20);
  FFilesList->Set_Left(FLabelFiles->Left());
  FFilesList->Set_Width(CW - FFilesList->Left() - 10);
  FFilesList->Set_Height(FDirectoryList->Top() + FDirectoryList->Height() - FFilesList->Top());
  FLabelFilter->Set_Left(FFilesList->Left());
  FLabelFilter->Set_Top(FFilesList->Top() + FFilesList->Height() + 10);
  FFilterList->Set_Left(FFilesList->Left());
  FFilterList->Set_Top(FLabelFilter->Top() + FLabelFilter->Height() + 10);
  FFilterList->Set_Width(FFilesList->Width());
  FBtn_New_Dir->Set_Visible(FDirectoryList->ItemIndex() >= 0);
}

void TKw_Browse_V1::Destroy_Fiche_Browse() {
  // The controls go with the form; their events must not run while they go.
  FNew_Dir_Entry.reset();
  FFiche_Browse->OnResize = nullptr;
  FFiche_Browse->OnClose = nullptr;
  TForm* Form = FFiche_Browse;
  FFiche_Browse = nullptr;
  FBtn_Cancel = nullptr;
  FBtn_Accept = nullptr;
  FLabelDrive = nullptr;
  FLabelDirectory = nullptr;
  FLabelFiles = nullptr;
  FLabelFilter = nullptr;
  FDriveList = nullptr;
  FDirectoryList = nullptr;
  FFilesList = nullptr;
  FFilterList = nullptr;
  FBtn_New_Dir = nullptr;
  delete Form;
}

void TKw_Browse_V1::DoInvalidate(TObject* Sender) {
  (void)Sender;
  Invalidate();
}

void TKw_Browse_V1::DoCancel(TObject* Sender) {
  (void)Sender;
  // A name still being typed is abandoned, as when the field loses the focus.
  FNew_Dir_Entry->Abandon_Name_Entry();
  Set_Status(Btn_Off);
  FCanceled = true;
  FFiche_Browse->Set_ModalResult(mrCancel);
}

void TKw_Browse_V1::DoAccept(TObject* Sender) {
  (void)Sender;
  // The list must stand on a folder that stays, not on a "New Folder" still waiting for a name.
  FNew_Dir_Entry->Abandon_Name_Entry();
  // A directory chooser shows no file: none is chosen.
  const std::string P = FShowFilesList ? FFilesList->FileName() : std::string();
  FSelected_Directory = FDirectoryList->Directory();
  FSelected_File = Extract_File_Name(P);
  FFile_Extension = Extract_File_Ext(P);
  FPath_And_File = P.substr(0, P.size() - FFile_Extension.size());
  FPath_And_File_Extension = FPath_And_File + FFile_Extension;
  Set_Status(Btn_Off);
  FCanceled = false;
  FFiche_Browse->Set_ModalResult(mrOk);
}

void TKw_Browse_V1::NewDir(TObject* Sender) {
  (void)Sender;
  FBtn_New_Dir->Set_Status(Btn_Off);
  FNew_Dir_Entry->NewDir();
}
