// The new-folder entry of a directory list, as the file panels offer it: a "New Folder" is made
// at once in the selected directory and shown with a picture and a name field over its line;
// Enter gives it the typed name, Escape or the loss of the focus takes it back. Only an empty
// "New Folder" is ever removed; a name that cannot be a folder makes nothing, and a message box
// says why.
#pragma once

#include "platform/gui/Colors.h"
#include "platform/gui/Types.h"

#include <QPointer>
#include <string>

class QWidget;
class TDirectoryListBox;
class TEdit;
class TImage;
class TKw_Button_V1;

class TNew_Dir_Entry : public TObject {
public:
  // Makes the name field and the picture (without a picture of its own), owned by Owner, inside
  // List; both hidden. The entry answers the name field's keys and focus.
  TNew_Dir_Entry(QWidget* Owner, TDirectoryListBox* List);
  ~TNew_Dir_Entry() override;
  TNew_Dir_Entry(const TNew_Dir_Entry&) = delete;
  TNew_Dir_Entry& operator=(const TNew_Dir_Entry&) = delete;

  TEdit* Name_Field() const;
  TImage* Picture() const { return FPicture; }
  // The new folder's item in the list while its name is typed.
  int Dir_Selected() const { return FDir_Selected; }
  // Raised when the name field shows or hides: no folder is selected while it shows.
  TNotifyEvent OnChange_State;

  // Opens the selected item, makes "New Folder" in it (an existing one is taken) and shows the
  // name field over its line with the whole text selected. Nothing when no folder can be made.
  void NewDir();
  // A folder still waiting for its name is taken back; nothing when the field is hidden.
  void Abandon_Name_Entry();
  void Hide();

private:
  // Enter names the folder, Escape takes it back; both keys go on to the field. Enter on a name
  // that cannot be a folder tells why and leaves the field open.
  void NewDirValueKeyPress(TObject* Sender, char32_t& Key);
  // A folder still waiting for its name when the field loses the focus is taken back.
  void NewDirValueExit(TObject* Sender);
  // Back to the new folder's parent, the folder removed when it is empty; gives the parent.
  std::string Leave_New_Folder();
  void Abandon();
  void Changed();

  TDirectoryListBox* FList;
  // The field may go with its owner before the entry does.
  QPointer<TEdit> FName_Field;
  TImage* FPicture;
  int32_t FDir_Selected = 0;
};

// The new-folder button: only its 32-pixel picture shows, on the ground of its parent.
void Give_New_Dir_Button_Look(TKw_Button_V1* Btn, TColor Ground, int32_t Width_Button,
                              int32_t Height_Button);
