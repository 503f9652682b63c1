// Runs the built rqmtool in a temporary directory and keeps its exit status and output.
#pragma once

#include "Data_Fixture.h"
#include "File_Bytes.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

class TRqmtool_Test : public TData_Test {
protected:
  TRun Run(const std::string& Args) {
    const std::string Err_File = Path("stderr.txt");
    const std::string Command = std::string(RQMTOOL) + " " + Args + " 2>" + Err_File;
    TRun R{};
    FILE* P = ::popen(Command.c_str(), "r");
    std::array<char, 4096> Buf{};
    size_t N;
    while ((N = std::fread(Buf.data(), 1, Buf.size(), P)) > 0)
      R.Out.append(Buf.data(), N);
    const int W = ::pclose(P);
    R.Status = WIFEXITED(W) ? WEXITSTATUS(W) : -1;
    std::ifstream E(Err_File);
    R.Err.assign(std::istreambuf_iterator<char>(E), {});
    return R;
  }
};
