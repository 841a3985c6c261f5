#pragma once

// Which pairs of builds a run compares, and the verdict on each: the later build of the
// pair (b) against the earlier one (a), the control build 1 against nobody. Each pair is
// estimated on its own rounds, with the two builds' places in each round as covariates, so
// that builds of unequal spread keep their own error and no build wins by its place.
#include <optional>
#include <vector>

#include "run/run_result.h"
#include "stats/confidence.h"
#include "stats/paired.h"
#include "stats/place_regression.h"
#include "stats/verdict.h"

namespace korrimet {

struct BuildPair {
  int first = 0, second = 0;  // build numbers, first < second
};

// The control build against every other build, or with allPairs every pair i < j: first
// build 1 with 2 ... n, then build 2 with 3 ... n, and so on.
std::vector<BuildPair> ComparedPairs(int builds, bool allPairs);

// The pair's whole rounds: the log ratio of b over a and where each of them ran.
std::vector<PairRound> PairRoundsOf(const RunResult& result, BuildPair pair);

// Whether a rule may end the run before its last test, so that its verdicts are read on the
// confidence sequence from the first round to the last.
bool EndsOnSequence(const RunSettings& settings);

// Fixed-rounds intervals hold their level only for a run that ran every round it planned
// with no rule that could have stopped it sooner. A verdict read while the run goes on, of
// a run that was stopped, or of one that a rule could stop early, is anytime-valid.
IntervalMethod MethodOf(const RunResult& result);

// Whether the builds changed places from round to round; where they did not, a place's own
// speed reads as a difference between the builds.
bool PlacesVaried(const RunResult& result);

struct PairedComparison {
  int build = 0, against = 0;  // build numbers: the pair's second and its first
  PairedSpeedup speedup;       // of build over against
};

// The pair's fixed-rounds speedup with its places as covariates, two-sided at 1 - alpha of
// the confidence, for this pair alone. None before the estimate has a degree of freedom.
std::optional<PairedComparison> PairedOf(const RunResult& result, BuildPair pair,
                                         Confidence confidence);

struct PairVerdict {
  int build = 0, against = 0;  // build numbers: the pair's second and its first
  int comparisons = 1;         // the level holds for this many verdicts together
  Verdict verdict;
};

// The verdict on the pair at the confidence for comparisons verdicts together (Bonferroni:
// each at alpha / comparisons), by MethodOf the run, aiming at the run's target precision
// (or the default one). None before the verdict's minimum of rounds.
std::optional<PairVerdict> VerdictOf(const RunResult& result, BuildPair pair, Confidence confidence,
                                     int comparisons);

// The rounds before a verdict can exist: its interval needs kVerdictMinDf degrees of freedom
// beyond the speedup and, in the balanced order, an effect for every place but one.
int RoundsForVerdict(const RunSettings& settings);

// How many verdicts the run's level holds for together.
int ComparisonsOf(const RunResult& result, bool allPairs);

// The verdicts of every compared pair that has one, in the order of ComparedPairs, their
// level holding for all of them together.
std::vector<PairVerdict> Verdicts(const RunResult& result, Confidence confidence, bool allPairs);

// Whether every compared pair has a verdict and each is decided: faster, slower, or no
// difference beyond the run's margin.
bool AllClear(const RunResult& result, Confidence confidence, bool allPairs);

}  // namespace korrimet
