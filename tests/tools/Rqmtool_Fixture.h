// Runs the built rqmtool in a temporary directory and keeps its exit status and output.
#pragma once

#include "Data_Fixture.h"
#include "File_Bytes.h"
#include "Run_Command.h"

#include <string>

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
};
