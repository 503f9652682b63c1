// rqmtool export: the viewer's export of one series, from the command line.
#include <cstdio>
#include <string>
#include <utility>

#include "Tool.h"
#include "data/Compute.h"
#include "data/File_Uti.h"
#include "data/Tarnel_Data.h"
#include "platform/system/Files.h"

int Run_Export(const TArgs& Args) {
  TCommand_Line Line;
  const std::string Problem = Read_Command_Line(
      Args, {"--block=", "--emission=", "--gate=", "--out=", "--bin", "--asc"}, Line);
  if (Line.Help)
    return Command_Help("export");
  if (!Problem.empty())
    return Usage(Problem);
  if (Line.Files.size() > 1)
    return Usage("unexpected argument \"" + Line.Files[1] + "\"");
  long long Block = 0, Emission = 0, Gate = 0;
  for (auto [Name, Value] : {std::pair{"--block", &Block}, std::pair{"--emission", &Emission},
                             std::pair{"--gate", &Gate}})
    if (Line.Has(Name) && !Parse_Int(Line.Value(Name), INT32_MIN, INT32_MAX, *Value))
      return Usage(std::string(Name) + " takes a number");
  if (Line.Has("--out") && Line.Value("--out").empty())
    return Usage("--out takes a file name stem");
  if (Line.Files.empty() || !Line.Has("--out") || !Line.Has("--block"))
    return Usage("export needs FILE, --block and --out");
  const bool By_Emission = Line.Has("--emission");
  if (By_Emission == Line.Has("--gate"))
    return Usage("export needs one of --emission and --gate");
  const std::string& Path = Line.Files[0];
  const std::string& Stem = Line.Value("--out");
  bool Bin = Line.Has("--bin"), Asc = Line.Has("--asc");
  if (!Bin && !Asc)
    Asc = true;

  if (!Load_Acquisition(Path))
    return 1;
  // With 0 emissions or 0 gates the file holds no sample to write.
  if (!Samples_Loaded()) {
    std::fprintf(stderr, "rqmtool: %s holds no samples (%d emissions, %d gates)\n", Path.c_str(),
                 int(Acqui_IQ_Nprf), int(Acqui_IQ_Nb_Gates));
    return 1;
  }
  if (!In_Range("block", Block, Nb_Blocks) ||
      (By_Emission && !In_Range("emission", Emission, Acqui_IQ_Nprf)) ||
      (!By_Emission && !In_Range("gate", Gate, Acqui_IQ_Nb_Gates)))
    return 1;
  for (const char* Ext : {".BIN", ".ASC"})
    if (Same_File(Stem + Ext, Path)) {
      std::fprintf(stderr, "rqmtool: %s%s is the input file; choose another --out\n", Stem.c_str(),
                   Ext);
      return 1;
    }

  Show_Mode = By_Emission ? Show_Mode_Emission : Show_Mode_Gate;
  Selected_Block = int32_t(Block);
  Selected_Emi = By_Emission ? int32_t(Emission) : 1;
  Selected_Gate = By_Emission ? 1 : int32_t(Gate);
  Get_IQ_Values();
  try {
    Write_IQ_Files(Stem, (Bin ? Save_Mode_Binary : 0) | (Asc ? Save_Mode_Text : 0),
                   Nb_Values_On_Display());
  } catch (const EInOutError& E) {
    std::fprintf(stderr, "rqmtool: %s\n", E.what());
    return 1;
  }
  return 0;
}
