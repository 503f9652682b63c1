// Runs the built rqmtool in a temporary directory and keeps its exit status and output.
#pragma once

#include "Data_Fixture.h"
#include "File_Bytes.h"
#include "Run_Command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A command line rqmtool must refuse: status 1 (what was asked is not in the file) or 2 (a wrong
// command line).
struct TRefusal {
  std::string Args;
  int Status;
};

// Every value of Key in a JSON text, in order; NaN for null, 1 and 0 for true and false.
inline std::vector<double> Json_Values(const std::string& Json, const std::string& Key) {
  std::vector<double> Values;
  const std::string Quoted = "\"" + Key + "\":";
  for (size_t At = Json.find(Quoted); At != std::string::npos; At = Json.find(Quoted, At + 1)) {
    const char* V = Json.c_str() + At + Quoted.size();
    Values.push_back(std::strncmp(V, "null", 4) == 0    ? NAN
                     : std::strncmp(V, "true", 4) == 0  ? 1
                     : std::strncmp(V, "false", 5) == 0 ? 0
                                                        : std::strtod(V, nullptr));
  }
  return Values;
}

// Everything in the folder but the files the test keeps there, sorted.
inline std::vector<std::string> Left_Over(const std::filesystem::path& Folder,
                                          const std::vector<std::string>& Kept) {
  std::vector<std::string> Names;
  for (const auto& E : std::filesystem::directory_iterator(Folder)) {
    const std::string Name = E.path().filename().string();
    if (std::find(Kept.begin(), Kept.end(), Name) == Kept.end())
      Names.push_back(Name);
  }
  std::sort(Names.begin(), Names.end());
  return Names;
}

// How a run of rqmtool ended that Kill_While_Writing stopped.
struct TKilled_Run {
  // A file other than the kept ones stood in the folder before the run ended: its output was
  // being written when the signal came.
  bool Seen;
  // The wait status.
  int Status;
};

// Runs rqmtool with Arguments and sends it Signal once a file other than Kept stands in
// Folder, the temporary of an output being written.
inline TKilled_Run Kill_While_Writing(const std::vector<std::string>& Arguments,
                                      const std::filesystem::path& Folder,
                                      const std::vector<std::string>& Kept, int Signal) {
  const pid_t Child = ::fork();
  if (Child == 0) {
    std::vector<char*> Argv{const_cast<char*>(RQMTOOL)};
    for (const std::string& A : Arguments)
      Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    ::execv(RQMTOOL, Argv.data());
    ::_exit(127);
  }
  bool Seen = false;
  for (int K = 0; K < 20000 && !Seen; ++K) {
    Seen = !Left_Over(Folder, Kept).empty();
    if (!Seen)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ::kill(Child, Signal);
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  return {Seen, Status};
}

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

class Rqmtool_Test : public Data_Test {
protected:
  TRun Run(const std::string& Args) {
    const std::string Err_File = Path("stderr.txt");
    const TCommand_Result C = Run_Command(std::string(RQMTOOL) + " " + Args + " 2>" + Err_File);
    return {C.Status, C.Out, Bytes_Of(Err_File)};
  }
  // Each refusal prints nothing on stdout; status 1 says why in one line on stderr, status 2
  // gives the usage.
  void Expect_Refused(std::span<const TRefusal> Cases) {
    for (const TRefusal& C : Cases) {
      SCOPED_TRACE(C.Args);
      const TRun R = Run(C.Args);
      EXPECT_EQ(R.Status, C.Status);
      EXPECT_TRUE(R.Out.empty());
      if (C.Status == 1) {
        EXPECT_EQ(std::count(R.Err.begin(), R.Err.end(), '\n'), 1) << R.Err;
      } else {
        EXPECT_NE(R.Err.find("usage:"), std::string::npos);
      }
    }
  }
};
