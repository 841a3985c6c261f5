#pragma once

// Which pairs of builds a run compares, and the speedup of a pair paired by test round.
#include <optional>
#include <vector>

#include "run/run_result.h"
#include "stats/confidence.h"
#include "stats/paired.h"

namespace korrimet {

struct BuildPair {
  int first = 0, second = 0;  // build numbers, first < second
};

// The control build against every other build, or with allPairs every pair i < j: first
// build 1 with 2 ... n, then build 2 with 3 ... n, and so on.
std::vector<BuildPair> ComparedPairs(int builds, bool allPairs);

struct PairedComparison {
  int faster = 0, slower = 0;  // build numbers, by average as the Welch speedup has them
  PairedSpeedup speedup;       // of the faster build over the slower one
};

// The pair's speedup paired by round, oriented like its Welch speedup: the build with the
// higher average over the other, on equal averages the one with the higher number. The
// interval is two-sided at 1 - alpha of the confidence. None before two rounds.
std::optional<PairedComparison> PairedOf(const RunResult& result, BuildPair pair,
                                         Confidence confidence);

}  // namespace korrimet
