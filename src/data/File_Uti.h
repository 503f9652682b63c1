// The acquisition file reader.
#pragma once

#include <cstdint>

// Results of Read_File besides 0 (loaded).
inline constexpr int32_t Read_Not_IQ_File = -2;
inline constexpr int32_t Read_Refused = -3;
inline constexpr int32_t Read_No_Memory = -1;

// Loads the file named by Path_And_File_NameExt. All or nothing: on any failure the loaded
// file stays as it was. I/O failures raise EInOutError.
int32_t Read_File();
