// Processor time used while the program waits for a panel's answer: the wait must sleep in the
// event loop, not spin. usage: bench_wait [SECONDS]   (default 3)
#include "platform/gui/Application.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {
double Cpu_Seconds() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return double(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
         double(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  const int Seconds = argc > 1 ? std::atoi(argv[1]) : 3;
  QApplication Qt_Application(argc, argv);
  TApplication The_Application;
  bool Answered = false;
  QTimer::singleShot(Seconds * 1000, [&] { Answered = true; });
  const double Cpu_Before = Cpu_Seconds();
  const auto Wall_Before = std::chrono::steady_clock::now();
  Application->Wait_Until([&] { return Answered; });
  const double Wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Wall_Before).count();
  const double Cpu = Cpu_Seconds() - Cpu_Before;
  std::printf("waited %.2f s, processor time %.4f s (%.2f %%)\n", Wall, Cpu, 100 * Cpu / Wall);
  return 0;
}
