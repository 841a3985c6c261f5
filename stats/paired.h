#pragma once

// The speedup of one build over another from readings paired by test round: the mean of the
// per-round log ratios and a Student t interval around it. Whatever drifts between rounds
// hits both builds of a round alike and drops out of the ratio.
//
// Where the builds change places from round to round (CPUs rotated, or the order reversed
// every other round), the rounds of one full rotation are taken together as one unit, the
// mean of their log ratios: each build held every place once in it, so a place's own effect
// (a faster CPU, the first run of a round) cancels within the unit instead of widening the
// interval, as in a crossover trial.
#include <cstdint>
#include <optional>
#include <vector>

#include "stats/extended.h"

namespace korrimet {

struct PairedSpeedup {
  int rounds = 0;           // the rounds paired: whole rotations only
  int units = 0;            // what the interval rests on: rounds, or the rotations
  Extended speedupPct = 0;  // exp(mean log ratio) - 1, in percent
  Extended lowPct = 0;      // the interval's ends, likewise
  Extended highPct = 0;
  Extended level = 0;      // two-sided, 1 - alpha
  Extended meanLog = 0;    // the mean per-round log ratio
  Extended stdErrLog = 0;  // and its standard error, on units - 1 degrees of freedom
  Extended HalfWidthPct() const { return (highPct - lowPct) / 2; }
};

// over[r] against under[r] for the rounds both have; alpha: the two-sided significance
// (the interval is at 1 - alpha); rotation: the rounds of one full rotation of the places,
// 1 where the builds keep theirs. A last, incomplete rotation is left out. None with fewer
// than two units or a reading of 0 or less.
std::optional<PairedSpeedup> PairedByRound(const std::vector<std::int64_t>& over,
                                           const std::vector<std::int64_t>& under, Extended alpha,
                                           int rotation = 1);

}  // namespace korrimet
