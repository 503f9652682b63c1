#include "Text_Out.h"

#include <algorithm>
#include <cstring>

#include "Output_File.h"

namespace {

// A chunk is flushed once the next item does not fit, so it goes out at a mebibyte or more:
// the output then writes it as it is instead of copying it into its own buffer.
constexpr size_t Chunk_Size = size_t(1) << 20;
constexpr size_t Chunk_Slack = size_t(4) << 10;

} // namespace

TText_Out::TText_Out(TOutput_File& Out)
    : FOut(Out), FChunk(new char[Chunk_Size + Chunk_Slack]), FCapacity(Chunk_Size + Chunk_Slack) {}

void TText_Out::Text(std::string_view S) {
  while (!S.empty()) {
    if (FUsed == FCapacity)
      Flush();
    const size_t Count = std::min(S.size(), FCapacity - FUsed);
    std::memcpy(FChunk.get() + FUsed, S.data(), Count);
    FUsed += Count;
    S.remove_prefix(Count);
  }
}

void TText_Out::Flush() {
  if (FUsed == 0)
    return;
  FOut.Write(FChunk.get(), FUsed);
  FUsed = 0;
}

void TText_Out::Make_Room(size_t Count) {
  Flush();
  if (Count > FCapacity) {
    FChunk.reset(new char[Count]);
    FCapacity = Count;
  }
}
