// The console's report of every result, keeping each benchmark's CPU time per iteration by its
// function's name, for the ratios a benchmark prints at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TCpu_Seconds_Reporter : public benchmark::ConsoleReporter {
public:
  TCpu_Seconds_Reporter() : benchmark::ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& Runs) override {
    benchmark::ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs)
      if (R.run_type == Run::RT_Iteration && R.iterations > 0)
        Seconds[R.run_name.function_name] = R.cpu_accumulated_time / double(R.iterations);
  }
  std::map<std::string, double> Seconds;
};
