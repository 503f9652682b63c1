// rqmtool's commands. Each returns the process exit status: 0 done, 1 the file could not be
// used, 2 a wrong command line.
#pragma once

#include <string>
#include <vector>

using TArgs = std::vector<std::string>;

int Run_Info(const TArgs& Args);
int Run_Make_Sample(const TArgs& Args);
int Run_Export(const TArgs& Args);

// Prints the usage to stderr and returns 2.
int Usage(const std::string& Problem);
// Loads an acquisition file with the viewer's reader; false (after one line on stderr) when
// it cannot be used.
bool Load_Acquisition(const std::string& Path);
// Reads a whole decimal number; false when the text is not one or is out of [Min, Max].
bool Parse_Int(const std::string& Text, long long Min, long long Max, long long& Value);
