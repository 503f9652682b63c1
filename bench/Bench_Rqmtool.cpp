// rqmtool on a long file: each command's time and peak memory, against a plain read of the
// whole file. A command reads only what it needs, so info, doppler and export of one block take
// a small part of the read's time and a few MiB.
// usage: bench_rqmtool [DIR] [MIB]   (defaults: the system's temporary directory, 1024 MiB)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Long_File.h"

namespace {

using TClock = std::chrono::steady_clock;

struct TRun {
  double Seconds = 0;
  long Peak_Kib = 0;
};

// Runs rqmtool with Args, its output thrown away; the best of Rounds runs.
TRun Run(const std::vector<std::string>& Args, int Rounds) {
  TRun Best{1e9, 0};
  for (int K = 0; K < Rounds; ++K) {
    const auto T0 = TClock::now();
    const pid_t Child = ::fork();
    if (Child == 0) {
      const int Null = ::open("/dev/null", O_WRONLY);
      ::dup2(Null, 1);
      std::vector<char*> Argv{const_cast<char*>(RQMTOOL)};
      for (const std::string& A : Args)
        Argv.push_back(const_cast<char*>(A.c_str()));
      Argv.push_back(nullptr);
      ::execv(RQMTOOL, Argv.data());
      ::_exit(127);
    }
    int Status = 0;
    rusage Usage{};
    ::wait4(Child, &Status, 0, &Usage);
    const double S = std::chrono::duration<double>(TClock::now() - T0).count();
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
      throw std::runtime_error("rqmtool " + Args[0] + " failed");
    if (S < Best.Seconds)
      Best = {S, Usage.ru_maxrss};
  }
  return Best;
}

double Plain_Read(const std::string& Path) {
  std::vector<char> Buffer(size_t(1) << 20);
  const auto T0 = TClock::now();
  const int Fd = ::open(Path.c_str(), O_RDONLY);
  while (::read(Fd, Buffer.data(), Buffer.size()) > 0) {
  }
  ::close(Fd);
  return std::chrono::duration<double>(TClock::now() - T0).count();
}

} // namespace

int main(int Argc, char** Argv) {
  const std::string Dir = Argc > 1 ? Argv[1] : std::filesystem::temp_directory_path().string();
  const int64_t Mib = Argc > 2 ? std::atol(Argv[2]) : 1024;
  const std::string Path = Dir + "/tarnel_bench_rqmtool.rqm";
  try {
    // Blocks of 100 emissions x 64 gates, as the sample's.
    const TRqm_Writer Head = TRqm_Writer().Emissions(100).Gates(64).Depths({15, 30});
    const int32_t Profile = 5 + 4 * 100 * 64 + 8;
    const int32_t Blocks = int32_t((Mib << 20) / Profile);
    Write_Long_File(Path, Head, Blocks);
    double Read = 1e9;
    for (int K = 0; K < 3; ++K)
      Read = std::min(Read, Plain_Read(Path));
    const std::string Last = std::to_string(Blocks);
    std::printf("file: %lld MiB, %d blocks; plain read %.3f s\n", static_cast<long long>(Mib),
                Blocks, Read);
    struct TCommand {
      const char* Name;
      std::vector<std::string> Args;
    };
    const TCommand Commands[] = {
        {"info", {"info", Path}},
        {"doppler, last block", {"doppler", Path, "--block", Last}},
        {"export, last block", {"export", Path, "--block", Last, "--gate", "3", "--out", "-"}},
    };
    for (const TCommand& C : Commands) {
      const TRun R = Run(C.Args, 5);
      std::printf("%-22s %.4f s (%.3f of the read), peak %.1f MiB\n", C.Name, R.Seconds,
                  R.Seconds / Read, double(R.Peak_Kib) / 1024.0);
    }
  } catch (const std::exception& E) {
    std::fprintf(stderr, "bench_rqmtool: %s\n", E.what());
    std::filesystem::remove(Path);
    return 1;
  }
  std::filesystem::remove(Path);
  return 0;
}
