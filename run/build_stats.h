#pragma once

// The readings of one test run and the per-build statistics gathered from them.
#include <cstdint>
#include <limits>
#include <vector>

#include "stats/anova.h"
#include "stats/extended.h"

namespace korrimet {

struct BuildStats {
  Extended stdDev = 0;         // sample standard deviation so far
  Extended sumTimePerRun = 0;  // sum of signature / performance, in seconds
  std::int64_t sumPerf = 0;
  std::int64_t best = -1;
  std::int64_t worst = std::numeric_limits<std::int64_t>::max();
  std::int64_t signature = -1;  // the first signature seen (with verification), -1: none yet
  bool failedSig = false;
};

// A build's average, best, worst and sample standard deviation over its readings, as the
// worker's figures stand after the last of them; a saved run's copies are recomputed so.
struct ReadingFigures {
  Extended average = 0, stdDev = 0;
  std::int64_t best = 0, worst = 0;
};
ReadingFigures FiguresOf(const std::vector<std::int64_t>& readings);

// PerfMatrix, from which the statistics are taken.
class RunReadings {
 public:
  RunReadings(int builds, int tests, bool verify);

  // Records the reading x of build b in test t (both from 1) with the run's signature, and
  // updates the build's statistics. Throws RunError for a reading of 0 (the time per run
  // divides by it) and for a performance sum beyond the 64-bit range.
  void Add(BuildStats& stats, int b, int t, std::int64_t x, std::int64_t sigValue);

  // Over the first tests of every build.
  Extended OmnibusF(int tests) const;

 private:
  int builds_, tests_;
  bool verify_;
  PerfMatrix perfMatrix_;
};

}  // namespace korrimet
