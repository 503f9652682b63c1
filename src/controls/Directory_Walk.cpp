#include "controls/Directory_Walk.h"

#include "platform/gui/Directory_List.h"
#include "platform/system/Files.h"
#include "platform/system/Paths.h"

bool Walk_To_Directory(TDriveComboBox* Drives, TDirectoryListBox* Dirs, const std::string& Target) {
  if (!Directory_Exists(Target))
    return false;
  Drives->Set_Drive(Target);
  Drives->Repaint();
  Dirs->Reread();
  Dirs->Set_Directory(Dirs->GetItemPath(0));
  // The levels already opened stand above Istart: each pass starts one item lower.
  int Istart = 0;
  bool New_Pass = true;
  while (New_Pass) {
    New_Pass = false;
    for (int I = Istart; I < Dirs->Count(); ++I) {
      const std::string S = Dirs->GetItemPath(I);
      if (S.size() > Target.size() || Target.compare(0, S.size(), S) != 0)
        continue;
      if (S.size() == Target.size()) {
        Dirs->Set_ItemIndex(I);
        Dirs->OpenCurrent();
        return true;
      }
      // A sibling whose name merely begins like the next level's is passed over.
      if (Target[S.size()] == Path_Delim()) {
        Dirs->Set_ItemIndex(I);
        Dirs->OpenCurrent();
        Istart += 1;
        New_Pass = true;
        break;
      }
    }
  }
  return false;
}

void Open_Drive_Root(TDriveComboBox* Drives, TDirectoryListBox* Dirs, const std::string& Root) {
  Drives->Set_Drive(Root);
  Drives->Repaint();
  Dirs->Set_Directory(Root);
}
