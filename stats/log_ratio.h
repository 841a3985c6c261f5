#pragma once

// Speedups are estimated on the logarithms of the readings, where a ratio is a difference
// and its interval is symmetric, and shown as percentages of the build they are against.
#include <cmath>

#include "stats/extended.h"

namespace korrimet {

// The speedup in percent of a log ratio: 0.0953 is +10%, -0.0953 is -9.09%.
inline Extended PercentOfLogRatio(Extended logRatio) {
  return (std::exp(logRatio) - 1) * 100;
}

}  // namespace korrimet
