// Acquisition files of any length for the benchmarks, written without holding them in memory.
#pragma once

#include "data/Rqm_Writer.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Head's header and pseudo profile once, then the profile Head would add next written again and
// again with its block number changed (1 to Nb_Profiles). Head holds no profile of its own.
inline void Write_Long_File(const std::string& Path, const TRqm_Writer& Head, int32_t Nb_Profiles) {
  const std::vector<uint8_t> Head_Bytes = Head.Bytes();
  TRqm_Writer One = Head;
  const std::vector<uint8_t> With_One = One.Profiles(1).Bytes();
  std::vector<uint8_t> Profile(With_One.begin() + std::ptrdiff_t(Head_Bytes.size()),
                               With_One.end());
  const size_t Size = Profile.size();
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Head_Bytes.data()), std::streamsize(Head_Bytes.size()));
  for (int32_t K = 0; K < Nb_Profiles; ++K) {
    const uint16_t Block = uint16_t(K + 1);
    Profile[Size - 8] = uint8_t(Block);
    Profile[Size - 7] = uint8_t(Block >> 8);
    Out.write(reinterpret_cast<const char*>(Profile.data()), std::streamsize(Size));
  }
  if (!Out)
    throw std::runtime_error("cannot write " + Path);
}
