#pragma once

// Which pairs of builds a run compares, and each pair paired by test round: the later build
// of the pair (b) against the earlier one (a), the control build 1 against nobody.
#include <optional>
#include <vector>

#include "run/run_result.h"
#include "stats/confidence.h"
#include "stats/paired.h"
#include "stats/verdict.h"

namespace korrimet {

struct BuildPair {
  int first = 0, second = 0;  // build numbers, first < second
};

// The control build against every other build, or with allPairs every pair i < j: first
// build 1 with 2 ... n, then build 2 with 3 ... n, and so on.
std::vector<BuildPair> ComparedPairs(int builds, bool allPairs);

struct PairedComparison {
  int build = 0, against = 0;  // build numbers: the pair's second and its first
  PairedSpeedup speedup;       // of build over against
};

// The pair's speedup paired by round, two-sided at 1 - alpha of the confidence; where the
// builds change places, the rounds of a rotation are paired together. None before two rounds
// (or rotations).
std::optional<PairedComparison> PairedOf(const RunResult& result, BuildPair pair,
                                         Confidence confidence);

struct PairVerdict {
  int build = 0, against = 0;  // build numbers: the pair's second and its first
  Verdict verdict;
};

// The verdict on the pair at the confidence, aiming at the run's target precision (or the
// default one). None before the verdict's minimum of rounds.
std::optional<PairVerdict> VerdictOf(const RunResult& result, BuildPair pair,
                                     Confidence confidence);

// The verdicts of every compared pair that has one, in the order of ComparedPairs.
std::vector<PairVerdict> Verdicts(const RunResult& result, Confidence confidence, bool allPairs);

}  // namespace korrimet
