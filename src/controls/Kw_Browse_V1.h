// A painted button with the browse button's look (80 x 25, "Browse" inside, white on blue-grey)
// that keeps a chosen directory, file name and extension. Open_Fiche_Browse offers a modal
// directory and file selection form that fills these properties; the window uses the button
// only as a command button, through its state-change and click events.
#pragma once

#include "controls/Kw_Button_V1.h"
#include "platform/gui/Form.h"

#include <memory>
#include <string>

class TLabel;
class TDriveComboBox;
class TDirectoryListBox;
class TFileListBox;
class TFilterComboBox;
class TNew_Dir_Entry;

class TKw_Browse_V1 : public TKw_Button_V1 {
public:
  explicit TKw_Browse_V1(QWidget* AOwner);
  ~TKw_Browse_V1() override;

  // The directory the form opens on, and the directory chosen.
  const std::string& Selected_Directory() const { return FSelected_Directory; }
  void Set_Selected_Directory(const std::string& Value) { FSelected_Directory = Value; }
  // The file name (with extension, without directory) the form selects, and the file chosen.
  const std::string& Selected_File() const { return FSelected_File; }
  void Set_Selected_File(const std::string& Value) { FSelected_File = Value; }
  // Reading gives the chosen file's full path without its extension. Writing a full file name
  // only sets Selected_Directory (with its trailing separator) and Selected_File from it.
  const std::string& Path_And_File() const { return FPath_And_File; }
  void Set_Path_And_File(const std::string& Value);
  const std::string& Path_And_File_Extension() const { return FPath_And_File_Extension; }
  // With its dot.
  const std::string& File_Extension() const { return FFile_Extension; }
  // Whether the form shows the file list and the filter; without them it chooses a directory.
  bool Show_Files_List() const { return FShowFilesList; }
  void Set_Show_Files_List(bool Value) { FShowFilesList = Value; }
  // Colour offered to the form's legends; the button's own drawing does not use it.
  TColor Color_Legende() const { return FColor_Legende; }
  void Set_Color_Legende(TColor Value);
  // Pairs of a description and a file mask, all separated by vertical bars.
  const std::string& FilterType() const { return FFilterType; }
  void Set_FilterType(const std::string& Value) { FFilterType = Value; }
  // True after the form was left with "Cancel", false after "Accept".
  bool Canceled() const { return FCanceled; }
  // The control's click event, raised on a completed click.
  const TNotifyEvent& OnCLick() const { return OnClick; }
  void Set_OnCLick(TNotifyEvent Value) { OnClick = std::move(Value); }

  // Runs the directory and file selection form modally and leaves the choice in the properties.
  void Open_Fiche_Browse();

protected:
  void Paint() override;

  // The selection form and its controls, while Open_Fiche_Browse runs; null otherwise.
  TForm* FFiche_Browse = nullptr;
  TKw_Button_V1* FBtn_Cancel = nullptr;
  bool FCanceled = false;
  TKw_Button_V1* FBtn_Accept = nullptr;
  TLabel* FLabelDrive = nullptr;
  TDriveComboBox* FDriveList = nullptr;
  TLabel* FLabelDirectory = nullptr;
  TDirectoryListBox* FDirectoryList = nullptr;
  TLabel* FLabelFiles = nullptr;
  TFileListBox* FFilesList = nullptr;
  TLabel* FLabelFilter = nullptr;
  TFilterComboBox* FFilterList = nullptr;
  TKw_Button_V1* FBtn_New_Dir = nullptr;
  // The name field and the folder picture over the directory list.
  std::unique_ptr<TNew_Dir_Entry> FNew_Dir_Entry;
  TColor FColor_Legende = 0xFFFFFF;
  bool FShowFilesList = true;
  std::string FSelected_Directory;
  std::string FSelected_File;
  std::string FPath_And_File;
  std::string FPath_And_File_Extension;
  std::string FFile_Extension;
  std::string FFilterType = "All files (*.*)|*.*";

private:
  // Builds the form and its controls (Kw_Browse_V1_Form.cpp).
  void Create_Fiche_Browse();
  // Opens the lists on Selected_Directory and Selected_File, else on the program's drive root.
  void Walk_To_Selected_Directory();
  // Places the selection form's controls for its current client size.
  void Layout_Fiche_Browse();
  void Destroy_Fiche_Browse();

  void DoInvalidate(TObject* Sender);
  void DoCancel(TObject* Sender);
  void DoAccept(TObject* Sender);
  // The new-folder button: a "New Folder" made at once, its name typed in place.
  void NewDir(TObject* Sender);
};
