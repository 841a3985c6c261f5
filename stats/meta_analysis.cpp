#include "stats/meta_analysis.h"

#include <algorithm>
#include <cmath>

namespace korrimet {
namespace {

// Pools with weights 1 / (se^2 + tau2).
Pooled Weighted(const std::vector<Estimate>& studies, Extended tau2) {
  Extended weights = 0, sum = 0;
  for (const Estimate& e : studies) {
    const Extended w = 1 / (e.stdErr * e.stdErr + tau2);
    weights += w;
    sum += w * e.mean;
  }
  return {sum / weights, 1 / std::sqrt(weights), tau2, 0};
}

}  // namespace

Pooled FixedEffect(const std::vector<Estimate>& studies) {
  return Weighted(studies, 0);
}

Pooled RandomEffects(const std::vector<Estimate>& studies) {
  const Pooled fixed = FixedEffect(studies);
  Extended q = 0, weights = 0, squares = 0;
  for (const Estimate& e : studies) {
    const Extended w = 1 / (e.stdErr * e.stdErr);
    q += w * (e.mean - fixed.mean) * (e.mean - fixed.mean);
    weights += w;
    squares += w * w;
  }
  const Extended df = static_cast<Extended>(studies.size()) - 1;
  const Extended c = weights - squares / weights;
  // With one study there is no spread between studies to see.
  const Extended tau2 = c > 0 ? std::max<Extended>(0, (q - df) / c) : 0;
  Pooled random = Weighted(studies, tau2);
  random.i2 = q > 0 ? std::max<Extended>(0, (q - df) / q) : 0;
  return random;
}

}  // namespace korrimet
