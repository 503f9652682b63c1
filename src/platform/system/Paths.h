// Paths and drives. On Linux the separator is "/" and there is one drive, whose root is "/".
#pragma once

#include <string>

char Path_Delim();
// The drive a path lies on ("/" for an absolute path here), empty for a relative path.
std::string Extract_File_Drive(const std::string& Path);
// The root directory of a drive, with its trailing separator.
std::string Drive_Root(const std::string& Drive);
bool Is_Drive_Root(const std::string& Path);
std::string Include_Trailing_Path_Delimiter(const std::string& Path);
// Drops a trailing separator, but never from a drive's root.
std::string Exclude_Trailing_Path_Delimiter(const std::string& Path);
// Directory part with its trailing separator; empty when the path has none.
std::string Extract_File_Path(const std::string& Path);
std::string Extract_File_Name(const std::string& Path);
// From the last "." of the name on, dot included; empty when the name has none.
std::string Extract_File_Ext(const std::string& Path);
std::string Change_File_Ext(const std::string& Path, const std::string& Ext);
// The directory holding the running program, with its trailing separator.
std::string Program_Directory();
// Tests run the program as if it lay in Directory; an empty text undoes it.
void Set_Program_Directory(const std::string& Directory);
// The user's own folder for the program's settings: $XDG_CONFIG_HOME/tarnel/ (an absolute
// $XDG_CONFIG_HOME), else ~/.config/tarnel/; empty when neither can be told.
std::string User_Config_Directory();
// The user's home folder: an absolute $HOME, else the one the user database gives; empty when
// neither tells.
std::string User_Home_Directory();
// True when the process may create and replace files in the folder.
bool Directory_Writable(const std::string& Directory);
