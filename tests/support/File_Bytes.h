// Reading back what the code under test wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The whole content of a file; empty when it cannot be read.
inline std::string Bytes_Of(const std::filesystem::path& Path) {
  std::ifstream F(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), {});
}

// The little-endian 32-bit integer at Offset, as the files this program writes store it.
inline int32_t Int_At(const std::string& Bytes, size_t Offset) {
  uint32_t V = 0;
  for (size_t K = 0; K < 4; ++K)
    V |= uint32_t(uint8_t(Bytes.at(Offset + K))) << (8 * K);
  return int32_t(V);
}
