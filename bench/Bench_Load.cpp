// Loading an acquisition file against a plain read of the same bytes and against dd, in the same
// run: into fresh memory (the first two loads of a process), into the memory of a file loaded
// before (every later load), and from the disk with the file out of the page cache.
// usage: bench_load [DIR] [MIB] [ROUNDS]   (defaults: the system's temporary directory, 1024 MiB,
// 5 rounds)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "data/File_Uti.h"
#include "data/Hooks.h"
#include "data/Rqm_Writer.h"
#include "data/Tarnel_Data.h"
#include "data/Uti.h"
#include "platform/system/Virtual_Memory.h"

namespace {

using TClock = std::chrono::steady_clock;

void Make_File(const std::string& Path, size_t Mib) {
  const int32_t Nprf = 100, Gates = 64;
  std::vector<uint8_t> Head = TRqm_Writer().Emissions(Nprf).Gates(Gates).Depths({15, 30}).Bytes();
  std::vector<uint8_t> One =
      TRqm_Writer().Emissions(Nprf).Gates(Gates).Depths({15, 30}).Profiles(1).Bytes();
  std::vector<uint8_t> Profile(One.begin() + std::ptrdiff_t(Head.size()), One.end());
  const size_t Profile_Size = Profile.size();
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Head.data()), std::streamsize(Head.size()));
  const size_t Count = (Mib << 20) / Profile_Size;
  std::vector<uint8_t> Chunk;
  for (size_t K = 0; K < Count; ++K) {
    const uint16_t Block = uint16_t(K + 1);
    Profile[Profile_Size - 8] = uint8_t(Block);
    Profile[Profile_Size - 7] = uint8_t(Block >> 8);
    Chunk.insert(Chunk.end(), Profile.begin(), Profile.end());
    if (Chunk.size() >= (size_t(64) << 20) || K + 1 == Count) {
      Out.write(reinterpret_cast<const char*>(Chunk.data()), std::streamsize(Chunk.size()));
      Chunk.clear();
    }
  }
  if (!Out)
    throw std::runtime_error("cannot write " + Path);
}

double Process_Seconds() {
  timespec T{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

struct TTime {
  double Wall = 1e9, Processor = 0;
  void Keep_Best(const TTime& T) {
    if (T.Wall < Wall)
      *this = T;
  }
};

TTime Timed(const std::function<void()>& Work) {
  const double C0 = Process_Seconds();
  const auto T0 = TClock::now();
  Work();
  return {std::chrono::duration<double>(TClock::now() - T0).count(), Process_Seconds() - C0};
}

void Plain_Read(const std::string& Path) {
  std::vector<char> Buffer(size_t(1) << 20);
  const int Fd = ::open(Path.c_str(), O_RDONLY);
  ssize_t N;
  size_t Total = 0;
  while ((N = ::read(Fd, Buffer.data(), Buffer.size())) > 0)
    Total += size_t(N);
  ::close(Fd);
  if (Total == 0)
    throw std::runtime_error("nothing read");
}

double Children_Seconds() {
  rusage U{};
  ::getrusage(RUSAGE_CHILDREN, &U);
  return double(U.ru_utime.tv_sec + U.ru_stime.tv_sec) +
         double(U.ru_utime.tv_usec + U.ru_stime.tv_usec) * 1e-6;
}

// dd's own time for the copy, which leaves out the start of its process; its processor time
// includes that start.
TTime Dd(const std::string& Path) {
  const double C0 = Children_Seconds();
  const std::string Command = "LC_ALL=C dd if='" + Path + "' of=/dev/null bs=1M 2>&1";
  std::FILE* Pipe = ::popen(Command.c_str(), "r");
  if (Pipe == nullptr)
    throw std::runtime_error("cannot run dd");
  std::string Said;
  char Line[512];
  while (std::fgets(Line, sizeof(Line), Pipe) != nullptr)
    Said += Line;
  ::pclose(Pipe);
  const size_t At = Said.find(" copied, ");
  if (At == std::string::npos)
    throw std::runtime_error("dd said: " + Said);
  return {std::atof(Said.c_str() + At + 9), Children_Seconds() - C0};
}

void Load(const std::string& Path) {
  Path_And_File_NameExt = Path;
  if (Read_File() != 0)
    throw std::runtime_error("the file was refused");
}

// Out of the page cache, so that the next read comes from the disk.
void Drop_Cached(const std::string& Path) {
  const int Fd = ::open(Path.c_str(), O_RDONLY);
  ::fdatasync(Fd);
  ::posix_fadvise(Fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(Fd);
}

void Print(const char* Name, const TTime& T) {
  std::printf("  %-40s %6.3f s (processor %6.3f s)", Name, T.Wall, T.Processor);
}

// Wall times against read and dd; processor times against dd's (its process start included).
void Print(const char* Name, const TTime& T, const TTime& Read, const TTime& Dd) {
  Print(Name, T);
  std::printf("  %5.2f x read  %5.2f x dd  (processor %5.2f x dd)\n", T.Wall / Read.Wall,
              T.Wall / Dd.Wall, T.Processor / Dd.Processor);
}

void Print(const char* Name, const TTime& T, const TTime& Dd) {
  Print(Name, T);
  std::printf("  %5.2f x dd  (processor %5.2f x dd)\n", T.Wall / Dd.Wall,
              T.Processor / Dd.Processor);
}

} // namespace

int main(int Argc, char** Argv) {
  const std::string Dir = Argc > 1 ? Argv[1] : std::filesystem::temp_directory_path().string();
  const size_t Mib = Argc > 2 ? size_t(std::atol(Argv[2])) : 1024;
  const int Rounds = Argc > 3 ? std::max(1, std::atoi(Argv[3])) : 5;
  const std::string Path = Dir + "/tarnel_bench_load.rqm";
  Set_Show_Info_Hook([](auto&&...) { return 1; });
  // As in the viewer, a progress hook runs after every chunk.
  int64_t Progress_Calls = 0;
  Set_Load_Progress_Hook([&](int64_t, int64_t) {
    ++Progress_Calls;
    return true;
  });
  try {
    Make_File(Path, Mib);
    Plain_Read(Path); // into the page cache
    TTime Read, Dd_Time, Fresh, Again, Cold_Dd, Cold_Load;
    for (int Round = 0; Round < Rounds; ++Round) {
      Read.Keep_Best(Timed([&] { Plain_Read(Path); }));
      Dd_Time.Keep_Best(Dd(Path));
      // The memory of a file loaded before goes back to the system first.
      Release_Profile_Area();
      Virtual_Release_Kept();
      Fresh.Keep_Best(Timed([&] { Load(Path); }));
      // The first file stays loaded while the second is read; the third reuses its memory.
      Load(Path);
      Again.Keep_Best(Timed([&] { Load(Path); }));
    }
    for (int Round = 0; Round < Rounds; ++Round) {
      Drop_Cached(Path);
      Cold_Dd.Keep_Best(Dd(Path));
      Drop_Cached(Path);
      Cold_Load.Keep_Best(Timed([&] { Load(Path); }));
    }
    std::printf("file: %zu MiB, %d blocks, %lld progress calls a load; best of %d rounds\n", Mib,
                Nb_Blocks, static_cast<long long>(Progress_Calls / (4 * Rounds)), Rounds);
    std::printf("from the page cache:\n");
    Print("plain read (1 MiB buffer reused)", Read, Read, Dd_Time);
    Print("dd bs=1M", Dd_Time, Read, Dd_Time);
    Print("Read_File, first load (fresh memory)", Fresh, Read, Dd_Time);
    Print("Read_File, a later load (memory reused)", Again, Read, Dd_Time);
    std::printf("from the disk (the file dropped from the page cache):\n");
    Print("dd bs=1M", Cold_Dd, Cold_Dd);
    Print("Read_File, a later load (memory reused)", Cold_Load, Cold_Dd);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "bench_load: %s\n", E.what());
    std::filesystem::remove(Path);
    return 1;
  }
  std::filesystem::remove(Path);
  return 0;
}
