#include "Virtual_Memory.h"
#include "System_State.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(__SANITIZE_ADDRESS__)
#define __SANITIZE_ADDRESS__ 1
#endif
#endif

namespace {

#if !defined(__SANITIZE_ADDRESS__)
constexpr size_t Huge_Page_Min = size_t(4) << 20;
// Smaller blocks cost little to fault in afresh.
constexpr size_t Keep_Min = Huge_Page_Min;

size_t Mapped_Length(size_t Size) {
  const size_t Page = size_t(::sysconf(_SC_PAGESIZE));
  return (Size + Page - 1) / Page * Page;
}

// Large pages cut the cost of faulting a big block in by a factor of hundreds.
void Advise_Huge_Pages(void* P, size_t Length) {
  if (Length >= Huge_Page_Min)
    ::madvise(P, Length, MADV_HUGEPAGE);
}

// The kept block resized to Length; null when there is none or it cannot be resized. Its pages
// come back as they are: faulting in and zeroing fresh memory costs more than the copy of a
// file into it.
void* Take_Kept(size_t Length) {
  void* P = System_State.Kept;
  const size_t Kept_Length = System_State.Kept_Length;
  System_State.Kept = nullptr;
  System_State.Kept_Length = 0;
  if (P == nullptr || Length == Kept_Length)
    return P;
  void* Q = ::mremap(P, Kept_Length, Length, MREMAP_MAYMOVE);
  if (Q == MAP_FAILED) {
    ::munmap(P, Kept_Length);
    return nullptr;
  }
  if (Length > Kept_Length)
    Advise_Huge_Pages(Q, Length);
  return Q;
}

void Release_Kept() {
  if (System_State.Kept != nullptr)
    ::munmap(System_State.Kept, System_State.Kept_Length);
  System_State.Kept = nullptr;
  System_State.Kept_Length = 0;
}
#endif

} // namespace

void* Virtual_Alloc(size_t Size, TVirtual_Contents Contents) {
  if (Size == 0)
    return nullptr;
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer watches heap blocks only: the profile area comes from the heap in
  // that build so that a read past its end, or through a block released, is caught.
  (void)Contents;
  void* P = std::calloc(1, Size);
  if (P == nullptr)
    return nullptr;
  std::lock_guard<std::mutex> Guard(System_State.Blocks_Lock);
#else
  const size_t Length = Mapped_Length(Size);
  std::lock_guard<std::mutex> Guard(System_State.Blocks_Lock);
  void* P = Contents == TVirtual_Contents::Any ? Take_Kept(Length) : nullptr;
  if (P == nullptr) {
    P = ::mmap(nullptr, Length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (P == MAP_FAILED)
      return nullptr;
    Advise_Huge_Pages(P, Length);
  }
#endif
  System_State.Blocks[P] = Size;
  return P;
}

bool Virtual_Free(void* Block) {
  std::lock_guard<std::mutex> Guard(System_State.Blocks_Lock);
  auto It = System_State.Blocks.find(Block);
  if (It == System_State.Blocks.end())
    return false;
#if defined(__SANITIZE_ADDRESS__)
  std::free(It->first);
#else
  const size_t Length = Mapped_Length(It->second);
  if (Length >= Keep_Min && ::madvise(Block, Length, MADV_FREE) == 0) {
    // Until reused, its pages are the system's to take back without writing them anywhere.
    Release_Kept();
    System_State.Kept = Block;
    System_State.Kept_Length = Length;
  } else if (::munmap(Block, Length) != 0) {
    return false;
  }
#endif
  System_State.Blocks.erase(It);
  return true;
}

size_t Virtual_Bytes_In_Use() {
  std::lock_guard<std::mutex> Guard(System_State.Blocks_Lock);
  size_t Total = 0;
  for (const auto& [Block, Size] : System_State.Blocks)
    Total += Size;
  return Total;
}

size_t Virtual_Blocks_In_Use() {
  std::lock_guard<std::mutex> Guard(System_State.Blocks_Lock);
  return System_State.Blocks.size();
}

size_t Virtual_Bytes_Kept() {
  std::lock_guard<std::mutex> Guard(System_State.Blocks_Lock);
  return System_State.Kept_Length;
}

void Virtual_Release_Kept() {
#if !defined(__SANITIZE_ADDRESS__)
  std::lock_guard<std::mutex> Guard(System_State.Blocks_Lock);
  Release_Kept();
#endif
}
