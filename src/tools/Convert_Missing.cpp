// rqmtool convert in a build without the HDF5 library: it says so.
#include <cstdio>
#include <string>

#include "Tool.h"

int Run_Convert(const TArgs& Args) {
  for (const std::string& A : Args)
    if (A == "--help" || A == "-h")
      return Command_Help("convert");
  std::fprintf(stderr, "rqmtool: convert is not available: this rqmtool was built without HDF5\n");
  return 1;
}
