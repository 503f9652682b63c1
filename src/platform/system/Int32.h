// 32-bit integer arithmetic with the wrap-around of the hardware, free of undefined behaviour.
#pragma once

#include <cstdint>

constexpr int32_t Mul_Wrap32(int32_t A, int32_t B) {
  return static_cast<int32_t>(static_cast<uint32_t>(A) * static_cast<uint32_t>(B));
}
constexpr int32_t Add_Wrap32(int32_t A, int32_t B) {
  return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B));
}
