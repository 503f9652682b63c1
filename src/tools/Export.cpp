// rqmtool export: the viewer's export of one series, from the command line.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "Tool.h"
#include "data/Compute.h"
#include "data/File_Uti.h"
#include "data/Tarnel_Data.h"
#include "platform/system/Files.h"

namespace {

bool Same_File(const std::string& A, const std::string& B) {
  struct stat Sa {
  }, Sb{};
  return ::stat(A.c_str(), &Sa) == 0 && ::stat(B.c_str(), &Sb) == 0 && Sa.st_dev == Sb.st_dev &&
         Sa.st_ino == Sb.st_ino;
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

} // namespace

int Run_Export(const TArgs& Args) {
  std::string Path, Stem;
  long long Block = 0, Emission = 0, Gate = 0;
  bool Bin = false, Asc = false;
  for (size_t K = 0; K < Args.size(); ++K) {
    const std::string& A = Args[K];
    auto Number = [&](long long& V) {
      return K + 1 < Args.size() && Parse_Int(Args[++K], INT32_MIN, INT32_MAX, V);
    };
    if (A == "--block") {
      if (!Number(Block))
        return Usage("--block takes a number");
    } else if (A == "--emission") {
      if (!Number(Emission))
        return Usage("--emission takes a number");
    } else if (A == "--gate") {
      if (!Number(Gate))
        return Usage("--gate takes a number");
    } else if (A == "--out") {
      if (K + 1 >= Args.size() || Args[K + 1].empty())
        return Usage("--out takes a file name stem");
      Stem = Args[++K];
    } else if (A == "--bin") {
      Bin = true;
    } else if (A == "--asc") {
      Asc = true;
    } else if (A.rfind("--", 0) == 0 || !Path.empty()) {
      return Usage("unexpected argument \"" + A + "\"");
    } else {
      Path = A;
    }
  }
  if (Path.empty() || Stem.empty() || Block == 0)
    return Usage("export needs FILE, --block and --out");
  if ((Emission != 0) == (Gate != 0))
    return Usage("export needs one of --emission and --gate");
  if (!Bin && !Asc)
    Asc = true;

  if (!Load_Acquisition(Path))
    return 1;
  if (!In_Range("block", Block, Nb_Blocks) ||
      (Emission != 0 && !In_Range("emission", Emission, Acqui_IQ_Nprf)) ||
      (Gate != 0 && !In_Range("gate", Gate, Acqui_IQ_Nb_Gates)))
    return 1;
  for (const char* Ext : {".BIN", ".ASC"})
    if (Same_File(Stem + Ext, Path)) {
      std::fprintf(stderr, "rqmtool: %s%s is the input file; choose another --out\n", Stem.c_str(),
                   Ext);
      return 1;
    }

  Show_Mode = Emission != 0 ? 1 : 2;
  Selected_Block = int32_t(Block);
  Selected_Emi = Emission != 0 ? int32_t(Emission) : 1;
  Selected_Gate = Gate != 0 ? int32_t(Gate) : 1;
  Get_IQ_Values();
  try {
    Write_IQ_Files(Stem, (Bin ? 0x10 : 0) | (Asc ? 0x20 : 0), Nb_Values_On_Display());
  } catch (const EInOutError& E) {
    std::fprintf(stderr, "rqmtool: %s\n", E.what());
    return 1;
  }
  return 0;
}
