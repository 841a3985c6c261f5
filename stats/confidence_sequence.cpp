/*
 * Turns one estimate on the log scale into an interval in percent. A multiplier comes first,
 * either valid at every round or at a fixed number of them; IntervalOf then widens the mean log by
 * that many standard errors and converts the results to percent.
 */
#include "stats/confidence_sequence.h"

#include <cmath>

#include "stats/distributions.h"
#include "stats/log_ratio.h"

namespace korrimet {

std::optional<Extended> AnytimeMultiplier(const PlaceEstimate& e, Extended alpha, Extended g) {
  // The negated comparisons also reject values that are not numbers.
  if (e.df < 1 || !(e.information > 0) || !(alpha > 0 && alpha < 1) || !(g > 0))
    return std::nullopt;
  const Extended nu = e.df;
  const Extended spread = 1 + e.information * g;
  const Extended a = std::pow(1 / alpha, 2 / (nu + 1)) * std::pow(spread, 1 / (nu + 1));
  // Below that the mixture cannot reach 1/alpha at any t: every mu0 stays in.
  if (!(a < spread)) return std::nullopt;
  // With df = 9, information = 10, g = 1 and alpha = 0.05, spread is 11, a is about 2.31 and the
  // multiplier about 3.87.
  return std::sqrt(nu * (a - 1) / (1 - a / spread));
}

Extended FixedMultiplier(const PlaceEstimate& e, Extended alpha) {
  return InvStudentT(e.df, alpha);
}

PairedSpeedup IntervalOf(const PlaceEstimate& e, Extended multiplier, Extended alpha, int units) {
  // The margin is applied before the conversion, so the interval in percent is not symmetric about
  // the speedup.
  const Extended margin = multiplier * e.stdErrLog;
  return {e.rounds,
          units,
          PercentOfLogRatio(e.meanLog),
          PercentOfLogRatio(e.meanLog - margin),
          PercentOfLogRatio(e.meanLog + margin),
          1 - alpha,
          e.meanLog,
          e.stdErrLog};
}

PairedSpeedup FixedInterval(const PlaceEstimate& e, Extended alpha) {
  return IntervalOf(e, FixedMultiplier(e, alpha), alpha, e.df + 1);
}

}  // namespace korrimet
