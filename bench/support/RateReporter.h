// A console reporter that keeps every case's items per second (quads, frames) for ratios printed
// after the run, and the main of a program that prints them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps the median (or only) items per second of every case, for ratios printed after the run.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  RateReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto rate = run.counters.find("items_per_second");
      if (run.error_occurred || rate == run.counters.end()) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      mRates[run.run_name.function_name] = rate->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The case's kept rate; 0 when it did not run.
  double rate(const std::string& name) const {
    const auto found = mRates.find(name);
    return found == mRates.end() ? 0.0 : found->second;
  }

  // Prints top's rate over bottom's; nothing when either case did not run.
  void ratio(const char* top, const char* bottom, const char* label) const {
    const auto a = mRates.find(top);
    const auto b = mRates.find(bottom);
    if (a == mRates.end() || b == mRates.end() || b->second <= 0) return;
    std::printf("  %-48s %.3f\n", label, a->second / b->second);
  }

 private:
  std::map<std::string, double> mRates;
};

// A program's main: its cases registered and its renderers made before the first case runs, then
// every case and the ratios its printer picks from the rates.
template <class SetUp, class PrintRatios>
int runWithRatios(int argc, char** argv, SetUp setUp, PrintRatios printRatios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setUp();
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
