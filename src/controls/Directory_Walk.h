// How the file panels open their lists on a directory: from the drive's root down, one level a
// pass, through the items of the directory list whose paths lead there, as a person would.
#pragma once

#include <string>

class TDriveComboBox;
class TDirectoryListBox;

// True when the lists stand on Target, its item selected and opened. False when Target does not
// exist or no item names it exactly (a trailing separator, for one); the lists are then left
// where the walk stopped.
bool Walk_To_Directory(TDriveComboBox* Drives, TDirectoryListBox* Dirs, const std::string& Target);
// Opens the lists on the root of a drive: where a walk that fails ends.
void Open_Drive_Root(TDriveComboBox* Drives, TDirectoryListBox* Dirs, const std::string& Root);
