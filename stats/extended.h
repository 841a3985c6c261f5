#pragma once

// Every statistic is carried in 80-bit extended precision; on x86-64 that is long double.
#include <limits>

namespace korrimet {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the 80-bit extended type (64-bit mantissa)");

}  // namespace korrimet
