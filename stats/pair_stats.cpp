#include "stats/pair_stats.h"

#include <cmath>
#include <cstdint>

#include "stats/distributions.h"

namespace korrimet {

PairStats ComparePair(Extended m1, Extended s1, Extended m2, Extended s2, int r, Extended alpha) {
  PairStats p;
  const std::int32_t k = r * r * (r - 1);
  const Extended a = s1 * s1 * s1 * s1 / k;
  const Extended b = s2 * s2 * s2 * s2 / k;
  const Extended d = b + a;
  const Extended u = s1 * s1 / r + s2 * s2 / r;
  p.Sp = std::sqrt(((r - 1) * s1 * s1 + (r - 1) * s2 * s2) / (2 * r - 2));
  p.DiffStdErr = std::sqrt(s1 * s1 / r + s2 * s2 / r);
  if (d == 0 || p.DiffStdErr == 0) {
    p.defined = false;
    return p;
  }
  p.WelchDf = static_cast<int>(std::nearbyint(u * u / d));
  p.WelchT = std::fabs(m1 - m2) / p.DiffStdErr;
  p.TCrit = InvStudentT(p.WelchDf, alpha / 2);
  p.ConfOk = p.TCrit < p.WelchT;
  return p;
}

std::optional<Extended> SpeedupPct(Extended eng1NPS, Extended eng2NPS) {
  if (eng2NPS == 0) return std::nullopt;
  return (eng1NPS / eng2NPS - 1) * 100;
}

std::optional<SpeedupInterval> SpeedupConfidence(Extended fasterNPS, Extended slowerNPS,
                                                 const PairStats& pair) {
  if (!pair.defined || slowerNPS == 0) return std::nullopt;
  const Extended diff = fasterNPS - slowerNPS;
  const Extended margin = pair.TCrit * pair.DiffStdErr;
  return SpeedupInterval{(diff - margin) / slowerNPS * 100, (diff + margin) / slowerNPS * 100};
}

bool ResultValid(bool confOk, const std::function<bool()>& isSafeMode,
                 const std::function<bool()>& isRunningInVM, int r, bool runLengthOK,
                 bool anovaPassed) {
  return confOk && isSafeMode() && !isRunningInVM() && r >= 60 && runLengthOK && anovaPassed;
}

}  // namespace korrimet
