// The reader's variables that rqmtool hands on, under the program's own names: info --json gives
// them, convert stores them as the HDF5 file's attributes, so both give the same set.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A whole number, a number, a text or a list of numbers (the gate depths).
using TReader_Value = std::variant<int32_t, double, std::string, std::vector<double>>;

struct TReader_Variable {
  const char* Name;
  TReader_Value Value;
};

// The loaded file's values, in a fixed order.
std::vector<TReader_Variable> Reader_Variables();
