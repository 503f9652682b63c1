#include "File_Uti_Read_Area.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "Hooks.h"

namespace {

// A chunk takes some 15 ms from a disk that gives 500 MB/s: the window's progress stays smooth.
constexpr int64_t Load_Chunk = int64_t(8) << 20;
// Filling fresh memory is bound by page faults and copying, which a second core nearly halves;
// a helper thread reads chunks beside the calling thread once the area is large enough for it.
constexpr int64_t Helper_Min = 4 * Load_Chunk;

// What the calling thread and the helper share. Chunks are taken in file order by whichever
// thread is free, so a slow thread never leaves the other waiting on a fixed share.
struct TArea_Read {
  TArea_Read(TFile& File, int64_t At, uint8_t* Into, int64_t Size)
      : F(File), Position(At), Block(Into), Taille(Size),
        Done_After(size_t((Size + Load_Chunk - 1) / Load_Chunk)) {}

  TFile& F;
  const int64_t Position;
  uint8_t* const Block;
  const int64_t Taille;
  std::atomic<int64_t> Next{0};
  std::atomic<bool> Stop{false};
  std::mutex Lock;
  std::condition_variable Changed;
  // The bytes read after each chunk, in the order the chunks came in; written once each, under
  // Lock, at Done_After[Nb_Done - 1].
  std::vector<int64_t> Done_After;
  size_t Nb_Done = 0;              // under Lock
  bool Helping = false;            // under Lock
  std::exception_ptr Helper_Error; // under Lock

  // Takes the next chunk and reads it; false when none is left.
  bool Read_Next_Chunk() {
    const int64_t At = Next.fetch_add(Load_Chunk);
    if (At >= Taille)
      return false;
    const int64_t Count = std::min(Load_Chunk, Taille - At);
    File_Read_At(F, Position + At, Block + At, size_t(Count));
    {
      std::lock_guard<std::mutex> Guard(Lock);
      Done_After[Nb_Done] = (Nb_Done > 0 ? Done_After[Nb_Done - 1] : 0) + Count;
      ++Nb_Done;
    }
    Changed.notify_all();
    return true;
  }

  void Help() {
    try {
      while (!Stop.load() && Read_Next_Chunk()) {
      }
    } catch (...) {
      std::lock_guard<std::mutex> Guard(Lock);
      Helper_Error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> Guard(Lock);
      Helping = false;
    }
    Changed.notify_all();
  }
};

// Stops the helper and waits for it on every path out, before the block can be released.
struct THelper {
  TArea_Read& R;
  std::thread Thread;
  ~THelper() {
    R.Stop = true;
    if (Thread.joinable())
      Thread.join();
  }
};

} // namespace

bool Read_Profile_Area(TFile& F, int64_t Position, uint8_t* Block, int64_t Taille) {
  TArea_Read R{F, Position, Block, Taille};
  THelper Helper{R, {}};
  if (Taille >= Helper_Min) {
    R.Helping = true;
    try {
      Helper.Thread = std::thread([&R] { R.Help(); });
    } catch (const std::system_error&) {
      R.Helping = false; // the calling thread reads it all
    }
  }
  // One call per chunk, on this thread, in the order the chunks came in.
  size_t Reported = 0;
  while (Reported < R.Done_After.size()) {
    const bool Read_One = R.Read_Next_Chunk();
    size_t Nb_Done;
    {
      std::unique_lock<std::mutex> Guard(R.Lock);
      // With every chunk taken, the helper's last ones are still coming in.
      if (!Read_One)
        R.Changed.wait(Guard, [&] { return R.Nb_Done > Reported || !R.Helping; });
      if (R.Helper_Error)
        std::rethrow_exception(R.Helper_Error);
      Nb_Done = R.Nb_Done;
    }
    for (; Reported < Nb_Done; ++Reported)
      if (!Data_Load_Progress(R.Done_After[Reported], Taille))
        return false;
  }
  return true;
}
