/*
 * Pools the estimates of several studies into one mean with a standard error and degrees of
 * freedom for its t. FixedEffect weighs by units; RandomEffects first measures the disagreement
 * through Cochran, then adds the resulting variance to each study's own before weighing.
 * RandomEffectsLead compares the margins of both results at one alpha. The list must hold at least
 * one study.
 */
#include "stats/meta_analysis.h"

#include <algorithm>
#include <cmath>

#include "stats/distributions.h"

namespace korrimet {
namespace {

Extended Square(Extended x) {
  return x * x;
}

// Q of the inverse-variance fixed effect, on which the spread between studies rests.
struct Heterogeneity {
  Extended q = 0, c = 0;
};

Heterogeneity Cochran(const std::vector<Estimate>& studies) {
  Extended weights = 0, sum = 0, squares = 0;
  for (const Estimate& e : studies) {
    const Extended w = 1 / Square(e.stdErr);
    weights += w;
    sum += w * e.mean;
    squares += w * w;
  }
  const Extended mean = sum / weights;
  Heterogeneity h;
  for (const Estimate& e : studies) h.q += Square(e.mean - mean) / Square(e.stdErr);
  // Scales the excess of q into a variance. Two studies with errors of 0.1 weigh 100 each, so c =
  // 200 - 20000 / 200 = 100.
  h.c = weights - squares / weights;
  return h;
}

}  // namespace

Extended Pooled::Margin(Extended alpha) const {
  // InvStudentT takes the two-tailed probability, so alpha gives the two-sided 1 - alpha.
  return InvStudentT(df, alpha) * stdErr;
}

Pooled FixedEffect(const std::vector<Estimate>& studies) {
  Extended units = 0;
  for (const Estimate& e : studies) units += e.units;
  Pooled p;
  Extended variance = 0, satterthwaite = 0;
  for (const Estimate& e : studies) {
    const Extended share = e.units / units;
    p.mean += share * e.mean;
    const Extended part = Square(share * e.stdErr);
    variance += part;
    // Two studies with equal units, errors and df = 9 have a ratio of 18 here, the sum of their
    // degrees of freedom.
    satterthwaite += Square(part) / e.df;
  }
  p.stdErr = std::sqrt(variance);
  // Rounded down, so the t is never narrower than the approximation asks.
  p.df = std::max(1, static_cast<int>(std::floor(Square(variance) / satterthwaite)));
  return p;
}

Pooled RandomEffects(const std::vector<Estimate>& studies) {
  if (studies.size() < 2) return FixedEffect(studies);
  const Heterogeneity h = Cochran(studies);
  const Extended df = static_cast<Extended>(studies.size()) - 1;
  Pooled p;
  // A q below its expectation df would give a negative variance, hence the floor at 0. Means of 0
  // and 0.4 with errors of 0.1 give q = 8, tau2 = 7 / 100 = 0.07 and i2 = 7 / 8.
  p.tau2 = h.c > 0 ? std::max<Extended>(0, (h.q - df) / h.c) : 0;
  p.i2 = h.q > 0 ? std::max<Extended>(0, (h.q - df) / h.q) : 0;
  Extended weights = 0, sum = 0;
  for (const Estimate& e : studies) {
    const Extended w = 1 / (Square(e.stdErr) + p.tau2);
    weights += w;
    sum += w * e.mean;
  }
  p.mean = sum / weights;
  Extended spread = 0;
  for (const Estimate& e : studies) spread += Square(e.mean - p.mean) / (Square(e.stdErr) + p.tau2);
  // The error comes from the observed scatter: in that example spread is 1 and weights 25, giving
  // 0.2. Studies with identical means give 0.
  p.stdErr = std::sqrt(spread / df / weights);
  p.df = static_cast<int>(df);
  return p;
}

bool RandomEffectsLead(const Pooled& fixed, const Pooled& random, Extended alpha) {
  return random.Margin(alpha) > fixed.Margin(alpha);
}

}  // namespace korrimet
