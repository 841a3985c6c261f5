#include "stats/pair_stats.h"

#include <cmath>

#include "stats/distributions.h"

namespace korrimet {

PairStats ComparePair(Extended m1, Extended s1, Extended m2, Extended s2, int r, Extended alpha) {
  PairStats p;
  // r^2 (r - 1) leaves 32 bits from 1291 tests on, which a merge of long runs reaches.
  const Extended k = static_cast<Extended>(r) * r * (r - 1);
  const Extended a = s1 * s1 * s1 * s1 / k;
  const Extended b = s2 * s2 * s2 * s2 / k;
  const Extended d = b + a;
  const Extended u = s1 * s1 / r + s2 * s2 / r;
  p.sp = std::sqrt(((r - 1) * s1 * s1 + (r - 1) * s2 * s2) / (2 * r - 2));
  p.diffStdErr = std::sqrt(s1 * s1 / r + s2 * s2 / r);
  if (d == 0 || p.diffStdErr == 0) {
    p.defined = false;
    return p;
  }
  p.welchDf = static_cast<int>(std::nearbyint(u * u / d));
  p.welchT = std::fabs(m1 - m2) / p.diffStdErr;
  // InvStudentT is already two-tailed, so alpha / 2 makes this a two-sided test at
  // 1 - alpha / 2 (99.5 % for the "99%" choice). The report has always been judged so.
  p.tCrit = InvStudentT(p.welchDf, alpha / 2);
  p.confOk = p.tCrit < p.welchT;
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
  const Extended margin = pair.tCrit * pair.diffStdErr;
  return SpeedupInterval{(diff - margin) / slowerNPS * 100, (diff + margin) / slowerNPS * 100};
}

std::optional<WelchSpeedup> WelchSpeedupOf(Extended m1, Extended s1, int n1, Extended m2,
                                           Extended s2, int n2, Extended alpha) {
  if (m2 == 0 || n1 < 2 || n2 < 2) return std::nullopt;
  const Extended v1 = s1 * s1 / n1, v2 = s2 * s2 / n2;
  const Extended d = v1 * v1 / (n1 - 1) + v2 * v2 / (n2 - 1);
  if (d == 0) return std::nullopt;
  WelchSpeedup w;
  w.df = static_cast<int>(std::nearbyint((v1 + v2) * (v1 + v2) / d));
  const Extended margin = InvStudentT(w.df, alpha) * std::sqrt(v1 + v2);
  w.speedupPct = (m1 / m2 - 1) * 100;
  w.lowPct = (m1 - margin - m2) / m2 * 100;
  w.highPct = (m1 + margin - m2) / m2 * 100;
  return w;
}

bool ResultValid(bool confOk, bool safeMode, bool inVm, int r, bool runLengthOK, bool anovaPassed) {
  return confOk && safeMode && !inVm && r >= kSoundMinTests && runLengthOK && anovaPassed;
}

}  // namespace korrimet
