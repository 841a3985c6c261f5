#pragma once

// Readings far from the rest of their build, by the modified Z-score of B. Iglewicz and
// D. C. Hoaglin, "How to Detect and Handle Outliers" (ASQC, 1993): M = 0.6745 (x - median) /
// MAD, an outlier when |M| > 3.5. When the median absolute deviation is 0 the mean absolute
// deviation from the median stands in for it, scaled by 1.253314.
#include <cstdint>
#include <vector>

namespace korrimet {

inline constexpr double kOutlierScore = 3.5;
// Below this many readings a median and its deviation say too little to single one out.
inline constexpr std::size_t kMinOutlierReadings = 6;

// For each reading, whether it is an outlier among readings. None is flagged among fewer
// than kMinOutlierReadings, nor when both deviations are 0.
std::vector<bool> FlagOutliers(const std::vector<std::int64_t>& readings);

}  // namespace korrimet
