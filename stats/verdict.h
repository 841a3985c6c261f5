#pragma once

// The verdict on one build against another: the speedup paired by round with its interval,
// and what that interval says. Faster when it lies above 0, slower when below, no clear
// difference when it holds 0. It also says how far the interval is from a target precision
// and, at the spread seen so far, about how many rounds would reach it.
//
// The interval is Student t's for a number of rounds fixed in advance, or a confidence
// sequence (stats/confidence_sequence.h) for a run watched while it runs or stopped once its
// verdict is clear.
#include <cstdint>
#include <optional>
#include <vector>

#include "stats/extended.h"
#include "stats/paired.h"
#include "stats/place_regression.h"

namespace korrimet {

// Fewer rounds give no verdict: with two, one degree of freedom makes any interval useless.
inline constexpr int kVerdictMinRounds = 3;
// Likewise an estimate needs two degrees of freedom in its spread.
inline constexpr int kVerdictMinDf = 2;
// The half-width the verdict aims at when the run sets none, in percent.
inline constexpr Extended kDefaultTargetPct = 1;

enum class Outcome { kFaster, kSlower, kNoClearDifference };

// Student t for the rounds planned, or the confidence sequence valid at every round.
enum class IntervalMethod { kFixed, kAnytime };

struct Verdict {
  PairedSpeedup paired;  // the speedup of the build over the one it is set against
  Outcome outcome = Outcome::kNoClearDifference;
  Extended targetPct = kDefaultTargetPct;
  // The rounds whose interval would be within +-targetPct at the spread seen so far; none
  // where even a very long run would not reach it.
  std::optional<int> roundsForTarget;
  IntervalMethod method = IntervalMethod::kFixed;
  int df = 0;  // the degrees of freedom of the spread the interval rests on
  Extended HalfWidthPct() const { return paired.HalfWidthPct(); }
  bool TargetReached() const { return HalfWidthPct() <= targetPct; }
};

// The outcome of an interval in percent.
Outcome OutcomeOf(Extended lowPct, Extended highPct);

// build[r] against against[r], paired by round; alpha: the two-sided significance (the
// interval is at 1 - alpha); targetPct: the half-width aimed at, in percent; rotation: the
// rounds of one full rotation of the builds' places (see PairedByRound). None before
// kVerdictMinRounds rounds, two rotations, or with a reading of 0 or less.
std::optional<Verdict> VerdictOf(const std::vector<std::int64_t>& build,
                                 const std::vector<std::int64_t>& against, Extended alpha,
                                 Extended targetPct, int rotation = 1);

// The verdict on a pair from its estimate with places: the interval meanLog +- multiplier x
// stdErrLog in percent, two-sided at 1 - alpha (alpha already divided by the number of pairs
// compared, Bonferroni), by method. roundsForTarget takes the estimate's information as growing
// with the rounds and its number of parameters as fixed, and the same method's multiplier at
// each number of rounds. None with df < kVerdictMinDf, or for kAnytime while the sequence has
// no bound yet.
std::optional<Verdict> VerdictOfEstimate(const PlaceEstimate& e, Extended alpha, Extended targetPct,
                                         IntervalMethod method);

// Whether the verdict is settled by its interval: faster, slower, or no difference larger than
// marginPct (the whole interval within +-marginPct).
bool Decided(const Verdict& v, Extended marginPct);

}  // namespace korrimet
