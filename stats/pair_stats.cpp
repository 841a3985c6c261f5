/*
 * Judges two builds against each other in two independent ways. ComparePair works from averages
 * and standard deviations, and its result supplies the margin for SpeedupConfidence, so it has to
 * run first. WelchLogSpeedupOf starts from the raw readings and does the test on their logarithms.
 * ResultValid combines the outcome of a t test with the conditions of the run.
 */
#include "stats/pair_stats.h"

#include <algorithm>
#include <cmath>

#include "stats/distributions.h"
#include "stats/log_ratio.h"

namespace korrimet {

PairStats ComparePair(Extended m1, Extended s1, Extended m2, Extended s2, int r, Extended alpha) {
  PairStats p;
  // r^2 (r - 1) leaves 32 bits from 1291 tests on, which a merge of long runs reaches.
  const Extended k = static_cast<Extended>(r) * r * (r - 1);
  // Each build's term is (s^2 / r)^2 / (r - 1). With r = 10 and both deviations 3, each is 0.81 /
  // 9 = 0.09 and u is 1.8, so the degrees of freedom are 3.24 / 0.18 = 18.
  const Extended a = s1 * s1 * s1 * s1 / k;
  const Extended b = s2 * s2 * s2 * s2 / k;
  const Extended d = b + a;
  const Extended u = s1 * s1 / r + s2 * s2 / r;
  // With equal test counts this is the root mean square of the two deviations: 3 and 4 give about
  // 3.54.
  p.sp = std::sqrt(((r - 1) * s1 * s1 + (r - 1) * s2 * s2) / (2 * r - 2));
  p.diffStdErr = std::sqrt(s1 * s1 / r + s2 * s2 / r);
  // Leaves before the divisions by d and diffStdErr. The fields for t keep their zeros and confOk
  // stays false.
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

// Swapping the builds does more than flip the sign: 110 over 100 is +10, 100 over 110 about -9.09.
std::optional<Extended> SpeedupPct(Extended eng1NPS, Extended eng2NPS) {
  if (eng2NPS == 0) return std::nullopt;
  return (eng1NPS / eng2NPS - 1) * 100;
}

std::optional<SpeedupInterval> SpeedupConfidence(Extended fasterNPS, Extended slowerNPS,
                                                 const PairStats& pair) {
  if (!pair.defined || slowerNPS == 0) return std::nullopt;
  const Extended diff = fasterNPS - slowerNPS;
  // Averages of 110 and 100 with tCrit = 2 and diffStdErr = 1 give 8 to 12 percent. The slower
  // average is treated as an exact divisor.
  const Extended margin = pair.tCrit * pair.diffStdErr;
  return SpeedupInterval{(diff - margin) / slowerNPS * 100, (diff + margin) / slowerNPS * 100};
}

namespace {

struct LogSample {
  Extended mean = 0, variance = 0;  // of the logs; the variance of the sample
  int n = 0;
};

std::optional<LogSample> LogsOf(const std::vector<std::int64_t>& readings) {
  LogSample s;
  s.n = static_cast<int>(readings.size());
  if (s.n < 2) return std::nullopt;
  for (std::int64_t r : readings) {
    // A reading of 0 or less has no finite logarithm, so one of them rejects the whole sample.
    if (r <= 0) return std::nullopt;
    s.mean += std::log(static_cast<Extended>(r));
  }
  s.mean /= s.n;
  for (std::int64_t r : readings) {
    const Extended d = std::log(static_cast<Extended>(r)) - s.mean;
    s.variance += d * d;
  }
  s.variance /= s.n - 1;
  return s;
}

}  // namespace

std::optional<WelchSpeedup> WelchLogSpeedupOf(const std::vector<std::int64_t>& over,
                                              const std::vector<std::int64_t>& under,
                                              Extended alpha) {
  const auto a = LogsOf(over), b = LogsOf(under);
  if (!a || !b) return std::nullopt;
  const Extended v1 = a->variance / a->n, v2 = b->variance / b->n;
  const Extended d = v1 * v1 / (a->n - 1) + v2 * v2 / (b->n - 1);
  // One side without spread is accepted, and the degrees of freedom then come from the other side
  // alone; two such sides would divide 0 by 0.
  if (d == 0) return std::nullopt;
  WelchSpeedup w;
  // Rounded down, so that the interval is never narrower than its level allows.
  w.df = std::max(1, static_cast<int>(std::floor((v1 + v2) * (v1 + v2) / d)));
  const Extended diff = a->mean - b->mean;
  // The margin uses alpha itself, whereas ComparePair halves it, so the two intervals have
  // different levels for the same choice.
  const Extended margin = InvStudentT(w.df, alpha) * std::sqrt(v1 + v2);
  w.speedupPct = PercentOfLogRatio(diff);
  w.lowPct = PercentOfLogRatio(diff - margin);
  w.highPct = PercentOfLogRatio(diff + margin);
  return w;
}

bool ResultValid(bool confOk, bool safeMode, bool inVm, int r, bool runLengthOK, bool anovaPassed) {
  // The conditions are joined, so 59 tests fail however clear the t test is.
  return confOk && safeMode && !inVm && r >= kSoundMinTests && runLengthOK && anovaPassed;
}

}  // namespace korrimet
