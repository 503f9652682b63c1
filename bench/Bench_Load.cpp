// Loading an acquisition file against a plain read of the same bytes, in the same run.
// usage: bench_load [DIR] [MIB]   (defaults: the system's temporary directory, 1024 MiB)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "data/File_Uti.h"
#include "data/Hooks.h"
#include "data/Rqm_Writer.h"
#include "data/Tarnel_Data.h"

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

double Plain_Read(const std::string& Path) {
  std::vector<char> Buffer(size_t(1) << 20);
  const auto T0 = TClock::now();
  int Fd = ::open(Path.c_str(), O_RDONLY);
  ssize_t N;
  size_t Total = 0;
  while ((N = ::read(Fd, Buffer.data(), Buffer.size())) > 0)
    Total += size_t(N);
  ::close(Fd);
  const double S = std::chrono::duration<double>(TClock::now() - T0).count();
  if (Total == 0)
    throw std::runtime_error("nothing read");
  return S;
}

double Process_Seconds() {
  timespec T{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

struct TLoad_Time {
  double Wall, Processor;
};

TLoad_Time Load(const std::string& Path) {
  Path_And_File_NameExt = Path;
  const double C0 = Process_Seconds();
  const auto T0 = TClock::now();
  if (Read_File() != 0)
    throw std::runtime_error("the file was refused");
  return {std::chrono::duration<double>(TClock::now() - T0).count(), Process_Seconds() - C0};
}

} // namespace

int main(int Argc, char** Argv) {
  const std::string Dir = Argc > 1 ? Argv[1] : std::filesystem::temp_directory_path().string();
  const size_t Mib = Argc > 2 ? size_t(std::atol(Argv[2])) : 1024;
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
    double Best_Read = 1e9;
    TLoad_Time Best_Load{1e9, 0};
    const int Rounds = 5;
    for (int Round = 0; Round < Rounds; ++Round) {
      Best_Read = std::min(Best_Read, Plain_Read(Path));
      const TLoad_Time T = Load(Path);
      if (T.Wall < Best_Load.Wall)
        Best_Load = T;
    }
    std::printf("file: %zu MiB, %d blocks\n", Mib, Nb_Blocks);
    std::printf("plain read (1 MiB buffer reused): %.3f s\n", Best_Read);
    std::printf("Read_File (fresh profile area):  %.3f s (processor %.3f s, %lld progress calls)\n",
                Best_Load.Wall, Best_Load.Processor,
                static_cast<long long>(Progress_Calls / Rounds));
    std::printf("ratio load / read: %.2f\n", Best_Load.Wall / Best_Read);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "bench_load: %s\n", E.what());
    std::filesystem::remove(Path);
    return 1;
  }
  std::filesystem::remove(Path);
  return 0;
}
