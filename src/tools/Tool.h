// rqmtool's commands. Each returns the process exit status: 0 done, 1 the file or a selection
// could not be used, 2 a wrong command line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

using TArgs = std::vector<std::string>;

int Run_Info(const TArgs& Args);
int Run_Make_Sample(const TArgs& Args);
int Run_Export(const TArgs& Args);
int Run_Doppler(const TArgs& Args);
int Run_Sonogram(const TArgs& Args);

// Prints the usage to stderr and returns 2.
int Usage(const std::string& Problem);
// Prints the usage of one command to stdout and returns 0.
int Command_Help(const std::string& Command);
// Loads an acquisition file with the viewer's reader; false (after one line on stderr) when
// it cannot be used.
bool Load_Acquisition(const std::string& Path);
// Reads a whole decimal number; false when the text is not one or is out of [Min, Max].
bool Parse_Int(const std::string& Text, long long Min, long long Max, long long& Value);
// True when Value lies in 1..Count; otherwise one line on stderr ("gate 0 is out of range
// 1..64") and false.
bool In_Range(const char* What, long long Value, int32_t Count);

// True when both names lead to the same file.
bool Same_File(const std::string& A, const std::string& B);
// Removes an output file that could not be finished, when it is a plain file (never a device
// such as /dev/full, nor a directory).
void Remove_Unfinished(const std::string& Path);

// One command's arguments: the files it names and the options given, with their values.
struct TCommand_Line {
  std::vector<std::string> Files;
  std::map<std::string, std::string> Options; // the last one given counts
  bool Help = false;

  bool Has(const std::string& Name) const { return Options.count(Name) != 0; }
  const std::string& Value(const std::string& Name) const { return Options.at(Name); }
};

// Sorts Args into Line. Known names the command's options with their dashes; one that takes a
// value ends with "=" ("--block="). "--help" or "-h" where an option may stand sets Help, which
// wins over any problem. Returns what is wrong with the line, or "" when nothing is.
std::string Read_Command_Line(const TArgs& Args, std::initializer_list<const char*> Known,
                              TCommand_Line& Line);

// JSON texts: a string with its escapes; a number as the shortest text that reads back to the
// same double; null for an empty or non-finite one.
std::string Json_String(const std::string& S);
std::string Json_Number(double V);
std::string Json_Number(const std::optional<double>& V);
