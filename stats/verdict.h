#pragma once

// The verdict on one build against another: the speedup paired by round with its Student t
// interval, and what that interval says. Faster when it lies above 0, slower when below,
// no clear difference when it holds 0. It also says how far the interval is from a target
// precision and, at the spread seen so far, about how many rounds would reach it.
#include <cstdint>
#include <optional>
#include <vector>

#include "stats/extended.h"
#include "stats/paired.h"

namespace korrimet {

// Fewer rounds give no verdict: with two, one degree of freedom makes any interval useless.
inline constexpr int kVerdictMinRounds = 3;
// The half-width the verdict aims at when the run sets none, in percent.
inline constexpr Extended kDefaultTargetPct = 1;

enum class Outcome { kFaster, kSlower, kNoClearDifference };

struct Verdict {
  PairedSpeedup paired;  // the speedup of the build over the one it is set against
  Outcome outcome = Outcome::kNoClearDifference;
  Extended targetPct = kDefaultTargetPct;
  // The rounds whose interval would be within +-targetPct at the spread seen so far; none
  // where even a very long run would not reach it.
  std::optional<int> roundsForTarget;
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

}  // namespace korrimet
