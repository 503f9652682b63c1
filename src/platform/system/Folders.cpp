#include "Folders.h"

#include "Files.h"
#include "Paths.h"

#include <algorithm>

std::string Folder_Name_Fault(const std::string& Name) {
  if (Name.empty())
    return "A folder needs a name.";
  if (Name == "." || Name == "..")
    return "\"" + Name + "\" names a folder that is there already: choose another name.";
  if (Name.find(Path_Delim()) != std::string::npos)
    return "A folder's name cannot hold \"" + std::string(1, Path_Delim()) +
           "\", which separates the folders of a path.";
  if (Name.find('\0') != std::string::npos)
    return "A folder's name cannot hold a null character.";
  return {};
}

void Go_Back_Dir(std::string& Dir) {
  const std::string Root = Drive_Root(Extract_File_Drive(Dir));
  size_t Cut = std::string::npos;
  if (Dir.size() >= 2)
    Cut = Dir.find_last_of(Path_Delim(), Dir.size() - 2);
  Dir = Cut == std::string::npos ? std::string() : Dir.substr(0, Cut);
  // Only the drive was left; the parent may also have gone meanwhile.
  if (Dir.size() < Root.size())
    Dir = Root;
  if (!Directory_Exists(Dir))
    Dir = Drive_Root(Extract_File_Drive(Program_Directory()));
}

void Remove_Empty_Folder(const std::string& Parent, const std::string& Folder) {
  const std::string Name =
      Folder.substr(std::min(Folder.size(), Include_Trailing_Path_Delimiter(Parent).size()));
  try {
    Set_Current_Dir(Parent);
    if (!Name.empty())
      Remove_Dir(Name);
  } catch (const EInOutError&) {
    // A folder that is not empty, or gone, stays as it is.
  }
}

bool Make_Folder(const std::string& Parent, const std::string& Name, std::string* Why) {
  const std::string Fault = Folder_Name_Fault(Name);
  if (!Fault.empty()) {
    if (Why)
      *Why = Fault;
    return false;
  }
  const std::string Path = Include_Trailing_Path_Delimiter(Parent) + Name;
  std::string Error;
  try {
    Create_Dir(Path);
  } catch (const EInOutError& E) {
    // An existing folder of that name is used as it is.
    Error = E.what();
  }
  const bool Made = Directory_Exists(Path);
  if (!Made && Why)
    *Why = Error.empty() ? "Cannot make the folder \"" + Path + "\"" : Error;
  return Made;
}
