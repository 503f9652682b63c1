// rqmtool info: what the file-info panel shows, as text or as one JSON object.
#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>

#include "Reader_Variables.h"
#include "Tool.h"
#include "data/Tarnel_Data.h"
#include "platform/system/Text_Format.h"

namespace {

// The object is put together in one string and printed at the end.
void Print_Json() {
  std::string Out = "{";
  for (const TReader_Variable& V : Reader_Variables()) {
    // Out holds just the opening brace before the first variable, so a size above 1 means that a
    // comma is due.
    Out += (Out.size() > 1 ? ",\"" : "\"") + std::string(V.Name) + "\":";
    std::visit(
        [&Out](const auto& X) {
          using T = std::decay_t<decltype(X)>;
          // The branch is picked at compile time from the type the variant holds. Whatever is not
          // an int32_t, a double or a string is treated as a list of numbers, so a new type of
          // another kind needs its own branch ahead of the last one.
          if constexpr (std::is_same_v<T, int32_t>) {
            Out += std::to_string(X);
          } else if constexpr (std::is_same_v<T, double>) {
            Out += Json_Number(X);
          } else if constexpr (std::is_same_v<T, std::string>) {
            Out += Json_String(X);
          } else {
            Out += "[";
            // An empty list skips the loop and gives [].
            for (size_t K = 0; K < X.size(); ++K)
              Out += (K > 0 ? "," : "") + Json_Number(X[K]);
            Out += "]";
          }
        },
        V.Value);
  }
  std::printf("%s}\n", Out.c_str());
}

// Apart from the path, the values come from globals, so the acquisition has to be loaded first.
void Print_Text(const std::string& Path) {
  std::printf("IQ file acquisition info\n");
  std::printf("File : %s (%s %s)\n", Path.c_str(), File_Type_Text.c_str(),
              File_Version_Text.c_str());
  std::printf("Number of blocks on file : %d\n", Nb_Blocks);
  std::printf("Each block contains : %d emissions\n", Acqui_IQ_Nprf);
  std::printf("Each emission contains: %d gates\n", Acqui_IQ_Nb_Gates);
  // The first gate's depth is at index 1, not 0, and is read only when there are depths; otherwise
  // a dash takes its place.
  if (Nb_Gate_Depth > 0)
    std::printf("First gate depth : %s mm\n", Float_To_Str_Fixed(Gate_Depth[1], 15, 1).c_str());
  else
    std::printf("First gate depth : -\n");
  std::printf("Distance between gates : %s mm\n", Float_To_Str_Fixed(Resolution_mm, 3, 2).c_str());
  std::printf("PRF : %d us\n", PRF_Periode_us);
  std::printf("Graphs announced : %d (last data type %d)\n", Nb_Graphs, Data_Type);
}

} // namespace

int Run_Info(const TArgs& Args) {
  TCommand_Line Line;
  if (const auto End = Read_Command_Line("info", Args, {"--json"}, 1, Line))
    return *End;
  if (Line.Files.empty())
    return Line.Usage("info needs a FILE");
  const std::string& Path = Line.Files[0];
  // Both printers depend on this load, so a failure ends the run before either starts.
  if (!Load_Acquisition(Path))
    return 1;
  if (Line.Has("--json"))
    Print_Json();
  else
    Print_Text(Path);
  return 0;
}
