#include "stats/meta_analysis.h"

#include <algorithm>
#include <cmath>

#include "stats/distributions.h"

namespace korrimet {
namespace {

Extended Square(Extended x) {
  return x * x;
}

// The plain mean of the studies' estimates and the variance of one about it.
struct Sample {
  Extended mean = 0, variance = 0;
};

Sample SampleOf(const std::vector<Estimate>& studies) {
  const auto k = static_cast<Extended>(studies.size());
  Sample s;
  for (const Estimate& e : studies) s.mean += e.mean / k;
  for (const Estimate& e : studies) s.variance += Square(e.mean - s.mean) / (k - 1);
  return s;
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
    satterthwaite += Square(part) / e.df;
  }
  p.stdErr = std::sqrt(variance);
  // Rounded down, so the t is never narrower than the approximation asks; a sum that is
  // whole (one study, or studies alike) stays whole through the rounding of its parts.
  const Extended df = Square(variance) / satterthwaite;
  p.df = std::max(1, static_cast<int>(std::floor(df * (1 + 1e-12L))));
  return p;
}

Pooled MeanOverStudies(const std::vector<Estimate>& studies) {
  const Sample s = SampleOf(studies);
  const int k = static_cast<int>(studies.size());
  return {s.mean, std::sqrt(s.variance / k), k - 1};
}

Pooled NextStudy(const std::vector<Estimate>& studies) {
  const Sample s = SampleOf(studies);
  const int k = static_cast<int>(studies.size());
  return {s.mean, std::sqrt(s.variance * (1 + Extended(1) / k)), k - 1};
}

Heterogeneity Between(const std::vector<Estimate>& studies) {
  Extended weights = 0, sum = 0, squares = 0;
  for (const Estimate& e : studies) {
    const Extended w = 1 / Square(e.stdErr);
    weights += w;
    sum += w * e.mean;
    squares += w * w;
  }
  const Extended mean = sum / weights;
  Extended q = 0;
  for (const Estimate& e : studies) q += Square(e.mean - mean) / Square(e.stdErr);
  const Extended c = weights - squares / weights;
  const Extended df = static_cast<Extended>(studies.size()) - 1;
  Heterogeneity h;
  h.tau2 = c > 0 ? std::max<Extended>(0, (q - df) / c) : 0;
  h.i2 = q > 0 ? std::max<Extended>(0, (q - df) / q) : 0;
  return h;
}

}  // namespace korrimet
