// Statistics and report time for 11 builds x 1000 tests, every pair (55 lines), without the
// machine facts: the worker's per-run statistics, the omnibus F, and the report's lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "report/speedup_report.h"
#include "run/build_stats.h"
#include "stats/anova.h"

namespace {

using namespace korrimet;
using Clock = std::chrono::steady_clock;

struct NoFacts : MachineFacts {
  bool IsSafeMode() const override { return true; }
  bool IsRunningInVM() const override { return false; }
  std::string GetProcessorName() const override { return "CPU"; }
  std::string GetOSDescription() const override { return "OS"; }
  bool HyperThreadingEnabled() const override { return false; }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  constexpr int kBuilds = 11, kTests = 1000, kRepeats = 9;
  std::mt19937_64 random(42);
  std::normal_distribution<double> spread(0, 20000);
  std::vector<double> accumulate, omnibus, report;
  std::size_t lines = 0;
  for (int r = 0; r < kRepeats; ++r) {
    auto t0 = Clock::now();
    RunReadings readings(kBuilds, kTests, true);
    std::vector<BuildStats> stats(kBuilds);
    for (int t = 1; t <= kTests; ++t)
      for (int b = 1; b <= kBuilds; ++b)
        readings.Add(stats[b - 1], b, t, static_cast<std::int64_t>(1e6 + b * 3000 + spread(random)),
                     2000000);
    auto t1 = Clock::now();
    const Extended f = readings.OmnibusF();
    auto t2 = Clock::now();
    ResultsTable table;
    for (int b = 1; b <= kBuilds; ++b) {
      const BuildStats& s = stats[b - 1];
      table.Append({b, "/engines/build" + std::to_string(b),
                    static_cast<double>(static_cast<Extended>(s.SumPerf) / kTests), s.Best, s.Worst,
                    static_cast<double>(s.StdDev), static_cast<double>(s.SumTimePerRun / kTests),
                    s.FailedSig, 2000000});
    }
    ReportSettings settings;
    settings.runsCompleted = kTests;
    settings.buildsTested = kBuilds;
    settings.anovaPassed = f > 0;
    NoFacts facts;
    lines = SpeedupReportLines(table, settings, facts, true, {".", ","}).size();
    auto t3 = Clock::now();
    accumulate.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    omnibus.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    report.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
  }
  std::printf("11 builds x 1000 tests, every pair (%zu report lines), median of %d:\n", lines,
              kRepeats);
  std::printf("  per-run statistics, all 11000 readings: %.2f ms\n", Median(accumulate));
  std::printf("  omnibus F:                              %.3f ms\n", Median(omnibus));
  std::printf("  verdicts and report lines (55 pairs):   %.3f ms\n", Median(report));
}
