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

// Takes a copy, so the caller's samples keep their order. An even count would give the upper of
// the two middle values; v must not be empty. The nine repeats give v[4].
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  constexpr int kBuilds = 11, kTests = 1000, kRepeats = 9;
  // Seeded once, outside the loop: every start of the program draws the same sequence, while each
  // repeat gets fresh readings from it.
  std::mt19937_64 random(42);
  std::normal_distribution<double> spread(0, 20000);
  std::vector<double> accumulate, omnibus, report;
  std::size_t lines = 0;
  for (int r = 0; r < kRepeats; ++r) {
    auto t0 = Clock::now();
    RunReadings readings(kBuilds, kTests, true);
    std::vector<BuildStats> stats(kBuilds);
    // Builds count from 1 but stats from 0, hence b - 1. Build b centres on 1e6 + 3000 b, so build
    // 1 on 1003000 and build 11 on 1033000. The random draws fall inside the first timed span.
    for (int t = 1; t <= kTests; ++t)
      for (int b = 1; b <= kBuilds; ++b)
        readings.Add(stats[b - 1], b, t, static_cast<std::int64_t>(1e6 + b * 3000 + spread(random)),
                     2000000);
    auto t1 = Clock::now();
    const Extended f = readings.OmnibusF(kTests);
    auto t2 = Clock::now();
    ReportRun run;
    // Sums become averages here, divided as Extended and only then narrowed to double. Filling the
    // rows counts towards the report time.
    for (int b = 1; b <= kBuilds; ++b) {
      const BuildStats& s = stats[b - 1];
      run.rows.push_back({b, "/engines/build" + std::to_string(b),
                          static_cast<double>(static_cast<Extended>(s.sumPerf) / kTests), s.best,
                          s.worst, static_cast<double>(s.stdDev),
                          static_cast<double>(s.sumTimePerRun / kTests), s.failedSig, 2000000});
    }
    run.runsCompleted = kTests;
    run.buildsTested = kBuilds;
    // Any positive F passes here; no critical value is consulted.
    run.anovaPassed = f > 0;
    const MachineSnapshot machine{"OS", "CPU", true, false, false, "", std::nullopt, std::nullopt};
    // 11 builds make 11 x 10 / 2 = 55 pairs.
    const auto pairs = ComparePairs(run, Confidence::k99, true, machine);
    lines = SpeedupReportLines(run, Confidence::k99, pairs, machine, {".", ","}).size();
    auto t3 = Clock::now();
    accumulate.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    omnibus.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    report.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
  }
  std::printf("11 builds x 1000 tests, every pair (%zu report lines), median of %d:\n", lines,
              kRepeats);
  // The 11000 is fixed text for kBuilds x kTests; change it along with them.
  std::printf("  per-run statistics, all 11000 readings: %.2f ms\n", Median(accumulate));
  std::printf("  omnibus F:                              %.3f ms\n", Median(omnibus));
  std::printf("  verdicts and report lines (55 pairs):   %.3f ms\n", Median(report));
}
