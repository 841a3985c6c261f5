#pragma once

// Every statistic is carried in 80-bit extended precision; on x86-64 that is long double.
// Other processors have a long double at least as precise (arm64's has a 113-bit mantissa)
// or, where it is only a double, are refused here.
#include <limits>

namespace korrimet {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits >= 64,
              "long double must have at least the 64-bit mantissa of the extended type");

}  // namespace korrimet
