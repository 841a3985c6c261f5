#include "stats/verdict.h"

#include <cmath>

#include "stats/distributions.h"

namespace korrimet {
namespace {

// Beyond this a run is not worth estimating.
constexpr int kMaxRounds = 1000000;

// The percent half-width of an interval of n units (rounds, or rotations) around meanLog with
// the per-unit standard deviation sd of the log ratios: (e^(m+h) - e^(m-h)) / 2 in percent.
Extended HalfWidthPct(int n, Extended meanLog, Extended sd, Extended alpha) {
  const Extended h = InvStudentT(n - 1, alpha) * sd / std::sqrt(static_cast<Extended>(n));
  return std::exp(meanLog) * std::sinh(h) * 100;
}

// The fewest rounds whose half-width is within targetPct, in whole rotations; the half-width
// falls with n.
std::optional<int> RoundsFor(const PairedSpeedup& p, Extended alpha, Extended targetPct) {
  const int rotation = p.rounds / p.units;
  const Extended sd = p.stdErrLog * std::sqrt(static_cast<Extended>(p.units));
  const auto reaches = [&](int n) { return HalfWidthPct(n, p.meanLog, sd, alpha) <= targetPct; };
  if (!reaches(kMaxRounds / rotation)) return std::nullopt;
  int low = 1, high = kMaxRounds / rotation;  // low fails or is below the minimum
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    (reaches(mid) ? high : low) = mid;
  }
  return std::max(high * rotation, kVerdictMinRounds);
}

}  // namespace

Outcome OutcomeOf(Extended lowPct, Extended highPct) {
  if (lowPct > 0) return Outcome::kFaster;
  if (highPct < 0) return Outcome::kSlower;
  return Outcome::kNoClearDifference;
}

std::optional<Verdict> VerdictOf(const std::vector<std::int64_t>& build,
                                 const std::vector<std::int64_t>& against, Extended alpha,
                                 Extended targetPct, int rotation) {
  const auto paired = PairedByRound(build, against, alpha, rotation);
  if (!paired || paired->rounds < kVerdictMinRounds) return std::nullopt;
  Verdict v;
  v.paired = *paired;
  v.outcome = OutcomeOf(paired->lowPct, paired->highPct);
  v.targetPct = targetPct;
  v.roundsForTarget = RoundsFor(*paired, alpha, targetPct);
  return v;
}

}  // namespace korrimet
