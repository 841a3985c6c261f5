#pragma once

// Merges of simulated runs with a known speedup: how often the pooled intervals hold it.
// Each machine runs build b 2 % faster than build a for some rounds; a drift shared by the
// builds of a round moves both, and each machine has a spread of its own (0.5 % to 4 % per
// round), as real machines do.
#include "stats/confidence.h"

namespace korrimet::test {

struct MergeCoverage {
  double headline = 0;  // the share of merges whose headline interval holds the truth
  double fixed = 0;     // likewise for the fixed effect
};

MergeCoverage SimulateMerges(int machines, int rounds, int merges, Confidence confidence);

}  // namespace korrimet::test
