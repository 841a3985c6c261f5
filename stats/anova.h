#pragma once

// One-way analysis of variance over the builds of a test run: one group per build, one
// observation per test round.
#include <vector>

#include "stats/extended.h"

namespace korrimet {

// Readings of one test run: row b-1 is build b, column t-1 is test round t.
using PerfMatrix = std::vector<std::vector<Extended>>;

// The omnibus F statistic from the running sums sumX and sumX2 of all builds x tests
// readings and the matrix itself: MSB/MSW, or 0 when MSW is 0. Needs builds > 1 and
// builds x tests > builds.
Extended ComputeOmnibusF(const PerfMatrix& perfMatrix, Extended sumX, Extended sumX2, int builds,
                         int tests);

}  // namespace korrimet
