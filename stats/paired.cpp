/*
 * Turns two series of readings into one speedup with an interval. Each round gives a log ratio,
 * the ratios are averaged within each rotation, and the spread of those averages sets the margin.
 * The work stays on the log scale until the mean and the interval's ends become percentages.
 */
#include "stats/paired.h"

#include <algorithm>
#include <cmath>

#include "stats/distributions.h"
#include "stats/log_ratio.h"

namespace korrimet {

std::optional<PairedSpeedup> PairedByRound(const std::vector<std::int64_t>& over,
                                           const std::vector<std::int64_t>& under, Extended alpha,
                                           int rotation) {
  // Zero would divide by zero below, and a negative value would turn huge in the unsigned
  // arithmetic.
  rotation = std::max(rotation, 1);
  // Seven rounds at rotation 2 keep 6, which make 3 units.
  const std::size_t n = std::min(over.size(), under.size()) / rotation * rotation;
  const std::size_t units = n / rotation;
  if (units < 2) return std::nullopt;
  for (std::size_t r = 0; r < n; ++r)
    if (over[r] <= 0 || under[r] <= 0) return std::nullopt;
  std::vector<Extended> ratios(units, 0);
  // Integer division picks the unit: at rotation 2, rounds 2 and 3 both go to unit 1.
  for (std::size_t r = 0; r < n; ++r)
    ratios[r / rotation] +=
        std::log(static_cast<Extended>(over[r]) / static_cast<Extended>(under[r])) / rotation;
  Extended mean = 0;
  for (Extended x : ratios) mean += x;
  mean /= static_cast<Extended>(units);
  Extended squares = 0;
  for (Extended x : ratios) squares += (x - mean) * (x - mean);
  const Extended stdErr =
      std::sqrt(squares / static_cast<Extended>(units - 1) / static_cast<Extended>(units));
  // InvStudentT takes the two-tailed probability, so alpha gives the two-sided 1 - alpha.
  const Extended margin = InvStudentT(static_cast<int>(units - 1), alpha) * stdErr;
  return PairedSpeedup{static_cast<int>(n),
                       static_cast<int>(units),
                       PercentOfLogRatio(mean),
                       PercentOfLogRatio(mean - margin),
                       PercentOfLogRatio(mean + margin),
                       1 - alpha,
                       mean,
                       stdErr};
}

}  // namespace korrimet
