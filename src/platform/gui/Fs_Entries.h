// What the file-system lists read: the entries of one directory, sorted as people expect.
#pragma once

#include <string>
#include <vector>

// Names of the sub-directories (links followed) or of the files of Directory, sorted without
// regard to case; hidden entries (a leading ".") are left out. Empty when it cannot be read.
std::vector<std::string> Directory_Names(const std::string& Directory);
std::vector<std::string> File_Names(const std::string& Directory);
// Does Name match one of the ";"-separated patterns of Mask ("*" and "?"), case ignored.
bool Matches_Mask(const std::string& Name, const std::string& Mask);
// The path without a trailing separator, except for a drive's root.
std::string Normal_Dir(const std::string& Path);
