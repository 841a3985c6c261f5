#pragma once

// Merges of simulated runs with known speedups: how often each of the merge's three answers
// holds its own truth, and how wide it is. Build b is 2 % faster than build a on average over
// machines; each machine's own speedup lies off that by a normal spread of tau, and each
// machine has a spread of its own per round, drawn between 0.5 % and 4 % (uniform on the log
// scale), as real machines differ. A drift shared by the builds of a round moves both.
#include <cstdint>

#include "stats/confidence.h"

namespace korrimet::test {

struct MergeCell {
  int machines = 1;
  int rounds = 6;
  double tauPct = 0;  // the spread of the machines' own speedups
};

struct AnswerCoverage {
  int merges = 0;   // that gave the answer
  double held = 0;  // the share of them whose interval held its truth
  double medianHalfWidthPct = 0;
};

// these machines: the mean of the machines' own speedups (their rounds are equal); machines
// like these: the mean over machines; another machine: a new machine's own speedup.
struct MergeCoverage {
  AnswerCoverage these, likeThese, another;
};

MergeCoverage SimulateMerges(const MergeCell& cell, int merges, Confidence confidence,
                             std::uint64_t seed = 20261216);

}  // namespace korrimet::test
