// Runs the built rqmtool in a temporary directory and keeps its exit status and output.
#pragma once

#include "Data_Fixture.h"
#include "File_Bytes.h"
#include "Run_Command.h"

#include <algorithm>
#include <span>
#include <string>

// A command line rqmtool must refuse: status 1 (what was asked is not in the file) or 2 (a wrong
// command line).
struct TRefusal {
  std::string Args;
  int Status;
};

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
