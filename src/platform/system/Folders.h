// The steps of the new-folder flows of the file panels: name checks, going up a level, making
// and taking back a folder. Failures of the file system are not reported: the flow goes on.
#pragma once

#include <string>

// Why Name cannot be made a folder inside a directory (empty, "." or "..", a separator), for the
// person who typed it; empty when it can.
std::string Folder_Name_Fault(const std::string& Name);
// Cuts the last element off a path (a trailing separator is passed over); the root of the
// program's drive when nothing or no existing directory is left.
void Go_Back_Dir(std::string& Dir);
// Makes Parent the current directory and removes Folder (a full path inside it) when empty.
void Remove_Empty_Folder(const std::string& Parent, const std::string& Folder);
// Creates Parent/Name unless Name cannot be a folder; true when Parent/Name is a folder then.
// Otherwise Why, when given, receives the reason.
bool Make_Folder(const std::string& Parent, const std::string& Name, std::string* Why = nullptr);
