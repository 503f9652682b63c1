// The command line of one rqmtool command, and the checks its commands share.
#include <cstdio>
#include <string_view>
#include <sys/stat.h>

#include "Tool.h"

std::string Read_Command_Line(const TArgs& Args, std::initializer_list<const char*> Known,
                              TCommand_Line& Line) {
  std::string Problem;
  auto Note = [&Problem](const std::string& P) {
    if (Problem.empty())
      Problem = P;
  };
  for (size_t K = 0; K < Args.size(); ++K) {
    const std::string& A = Args[K];
    if (A == "--help" || A == "-h") {
      Line.Help = true;
      return "";
    }
    if (A.size() < 2 || A[0] != '-') {
      Line.Files.push_back(A);
      continue;
    }
    bool Found = false;
    for (std::string_view Name : Known) {
      const bool Takes_Value = Name.back() == '=';
      if (Takes_Value)
        Name.remove_suffix(1);
      if (Name != A)
        continue;
      Found = true;
      if (!Takes_Value) {
        Line.Options[A] = "";
      } else if (K + 1 < Args.size()) {
        Line.Options[A] = Args[++K];
      } else {
        Note(A + " needs a value");
      }
      break;
    }
    if (!Found)
      Note("unexpected argument \"" + A + "\"");
  }
  return Problem;
}

bool In_Range(const char* What, long long Value, int32_t Count) {
  if (Value >= 1 && Value <= Count)
    return true;
  if (Count < 1)
    std::fprintf(stderr, "rqmtool: the file has no %s\n", What);
  else
    std::fprintf(stderr, "rqmtool: %s %lld is out of range 1..%d\n", What, Value, Count);
  return false;
}

bool Same_File(const std::string& A, const std::string& B) {
  struct stat Sa {
  }, Sb{};
  return ::stat(A.c_str(), &Sa) == 0 && ::stat(B.c_str(), &Sb) == 0 && Sa.st_dev == Sb.st_dev &&
         Sa.st_ino == Sb.st_ino;
}

void Remove_Unfinished(const std::string& Path) {
  struct stat St {};
  if (::lstat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode))
    std::remove(Path.c_str());
}
