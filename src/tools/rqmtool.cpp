// rqmtool: the command-line companion of the viewer, built on the same data code.
#include <cstdio>
#include <exception>
#include <string>

#include "Tool.h"
#include "data/File_Uti.h"
#include "data/Hooks.h"
#include "data/Tarnel_Data.h"
#include "platform/system/Files.h"

namespace {

// The reader's message for a file it refuses, kept for the one line on stderr.
std::string Refusal;

} // namespace

int Usage(const std::string& Problem) {
  if (!Problem.empty())
    std::fprintf(stderr, "rqmtool: %s\n", Problem.c_str());
  std::fprintf(stderr,
               "usage: rqmtool info FILE [--json]\n"
               "       rqmtool make-sample OUT.rqm [--blocks N] [--emissions E] [--gates G] "
               "[--seed S]\n"
               "       rqmtool export FILE --block B (--emission E | --gate G) --out STEM "
               "[--bin] [--asc]\n");
  return 2;
}

bool Parse_Int(const std::string& Text, long long Min, long long Max, long long& Value) {
  if (Text.empty())
    return false;
  size_t Used = 0;
  try {
    Value = std::stoll(Text, &Used, 10);
  } catch (const std::exception&) {
    return false;
  }
  return Used == Text.size() && Value >= Min && Value <= Max;
}

bool Load_Acquisition(const std::string& Path) {
  Refusal.clear();
  Set_Show_Info_Hook([](const std::string& Title, const std::string& Msg1, const std::string& Msg2,
                        const std::string&, const std::string&) {
    Refusal = Title + ": " + Msg1 + (Msg2.empty() ? "" : " (" + Msg2 + ")");
    return 1;
  });
  Path_And_File_NameExt = Path;
  try {
    if (Read_File() == 0)
      return true;
    std::fprintf(stderr, "rqmtool: %s: %s\n", Path.c_str(), Refusal.c_str());
  } catch (const EInOutError& E) {
    std::fprintf(stderr, "rqmtool: %s\n", E.what());
  }
  return false;
}

int main(int Argc, char** Argv) {
  TArgs Args(Argv + 1, Argv + Argc);
  if (Args.empty())
    return Usage("");
  const std::string Command = Args[0];
  Args.erase(Args.begin());
  try {
    if (Command == "info")
      return Run_Info(Args);
    if (Command == "make-sample")
      return Run_Make_Sample(Args);
    if (Command == "export")
      return Run_Export(Args);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "rqmtool: %s\n", E.what());
    return 1;
  }
  return Usage("unknown command \"" + Command + "\"");
}
