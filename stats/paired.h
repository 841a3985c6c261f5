#pragma once

// The speedup of one build over another from readings paired by test round: the mean of the
// per-round log ratios and a Student t interval around it. Whatever drifts between rounds
// hits both builds of a round alike and drops out of the ratio.
#include <cstdint>
#include <optional>
#include <vector>

#include "stats/extended.h"

namespace korrimet {

struct PairedSpeedup {
  int rounds = 0;
  Extended speedupPct = 0;  // exp(mean log ratio) - 1, in percent
  Extended lowPct = 0;      // the interval's ends, likewise
  Extended highPct = 0;
  Extended level = 0;      // two-sided, 1 - alpha
  Extended meanLog = 0;    // the mean per-round log ratio
  Extended stdErrLog = 0;  // and its standard error
  Extended HalfWidthPct() const { return (highPct - lowPct) / 2; }
};

// over[r] against under[r] for the rounds both have; alpha: the two-sided significance
// (the interval is at 1 - alpha). None with fewer than two rounds or a reading of 0 or less.
std::optional<PairedSpeedup> PairedByRound(const std::vector<std::int64_t>& over,
                                           const std::vector<std::int64_t>& under, Extended alpha);

}  // namespace korrimet
