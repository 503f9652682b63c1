#include "platform/gui/Fs_Entries.h"

#include "platform/system/Paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string Lower(std::string S) {
  for (char& C : S)
    C = char(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

void Sort_Names(std::vector<std::string>& Names) {
  std::sort(Names.begin(), Names.end(), [](const std::string& A, const std::string& B) {
    const std::string La = Lower(A), Lb = Lower(B);
    return La != Lb ? La < Lb : A < B;
  });
}

std::vector<std::string> Entries(const std::string& Directory, bool Want_Directories) {
  std::vector<std::string> Names;
  std::error_code Error;
  std::filesystem::directory_iterator It(Directory, Error), End;
  for (; !Error && It != End; It.increment(Error)) {
    const std::string Name = It->path().filename().string();
    if (Name.empty() || Name[0] == '.')
      continue;
    std::error_code Kind_Error;
    const bool Is_Dir = It->is_directory(Kind_Error);
    if (Is_Dir == Want_Directories && (Is_Dir || It->is_regular_file(Kind_Error)))
      Names.push_back(Name);
  }
  Sort_Names(Names);
  return Names;
}

bool Match_One(const char* Name, const char* Pattern) {
  // Iterative wildcard match with backtracking on the last "*".
  const char* Star = nullptr;
  const char* Resume = nullptr;
  while (*Name) {
    if (*Pattern == '?' || (*Pattern && *Pattern != '*' &&
                            std::tolower(static_cast<unsigned char>(*Pattern)) ==
                                std::tolower(static_cast<unsigned char>(*Name)))) {
      ++Name;
      ++Pattern;
    } else if (*Pattern == '*') {
      Star = Pattern++;
      Resume = Name;
    } else if (Star) {
      Pattern = Star + 1;
      Name = ++Resume;
    } else {
      return false;
    }
  }
  while (*Pattern == '*')
    ++Pattern;
  return *Pattern == '\0';
}

} // namespace

std::vector<std::string> Directory_Names(const std::string& Directory) {
  return Entries(Directory, true);
}

std::vector<std::string> File_Names(const std::string& Directory) {
  return Entries(Directory, false);
}

bool Matches_Mask(const std::string& Name, const std::string& Mask) {
  size_t Start = 0;
  while (Start <= Mask.size()) {
    size_t End = Mask.find(';', Start);
    if (End == std::string::npos)
      End = Mask.size();
    std::string Pattern = Mask.substr(Start, End - Start);
    Pattern.erase(0, Pattern.find_first_not_of(' '));
    // "*.*" means every file, with or without a dot.
    if (Pattern == "*.*" || Pattern == "*")
      return true;
    if (!Pattern.empty() && Match_One(Name.c_str(), Pattern.c_str()))
      return true;
    Start = End + 1;
  }
  return false;
}

std::string Normal_Dir(const std::string& Path) {
  return Exclude_Trailing_Path_Delimiter(Path);
}
