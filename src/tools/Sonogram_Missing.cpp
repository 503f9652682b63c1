// rqmtool sonogram in a build without what it needs: it says so.
#include <cstdio>

#include "Tool.h"

int Run_Sonogram(const TArgs& Args) {
  TCommand_Line Line;
  Read_Command_Line(Args, {"--gate=", "--blocks=", "--nfft=", "--png=", "--csv="}, Line);
  if (Line.Help)
    return Command_Help("sonogram");
  std::fprintf(stderr, "rqmtool: sonogram is not available: this rqmtool was built without %s\n",
               TARNEL_SONOGRAM_MISSING);
  return 1;
}
