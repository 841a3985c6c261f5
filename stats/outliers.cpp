/*
 * Scores each reading by its distance from the median in units of a typical deviation and flags
 * those beyond the limit, in the order of the input.
 */
#include "stats/outliers.h"

#include <algorithm>
#include <cmath>

#include "stats/extended.h"

namespace korrimet {
namespace {

// Sorts its own copy, which keeps the caller's values aligned with the flags. Needs at least one
// value.
Extended Median(std::vector<Extended> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::vector<bool> FlagOutliers(const std::vector<std::int64_t>& readings) {
  std::vector<bool> flags(readings.size(), false);
  if (readings.size() < kMinOutlierReadings) return flags;
  std::vector<Extended> values(readings.begin(), readings.end());
  const Extended median = Median(values);
  std::vector<Extended> deviations;
  for (Extended x : values) deviations.push_back(std::fabs(x - median));
  const Extended mad = Median(deviations);
  // The mean absolute deviation from the median, scaled to match the MAD of a normal sample.
  Extended scale = 0.6745L / mad;
  // More than half the readings equal the median here. For five readings of 100 and one of 106 the
  // mean deviation is 1 and the last scores about 4.79, so it is flagged.
  if (mad == 0) {
    Extended sum = 0;
    for (Extended d : deviations) sum += d;
    const Extended meanAd = sum / static_cast<Extended>(deviations.size());
    if (meanAd == 0) return flags;
    scale = 1 / (1.253314L * meanAd);
  }
  for (std::size_t i = 0; i < values.size(); ++i)
    flags[i] = std::fabs((values[i] - median) * scale) > kOutlierScore;
  return flags;
}

}  // namespace korrimet
