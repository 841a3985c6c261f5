#include "stats/verdict.h"

#include <algorithm>
#include <cmath>

#include "stats/confidence_sequence.h"
#include "stats/distributions.h"

namespace korrimet {
namespace {

// Beyond this a run is not worth estimating.
constexpr int kMaxRounds = 1000000;

// The percent half-width of the interval meanLog +- halfLog: (e^(m+h) - e^(m-h)) / 2 in percent.
Extended PercentHalfWidth(Extended meanLog, Extended halfLog) {
  return std::exp(meanLog) * std::sinh(halfLog) * 100;
}

// The fewest n from first to last where reaches holds, given that it holds from some n on;
// none when it does not hold at last.
template <typename Reaches>
std::optional<int> Fewest(int first, int last, Reaches reaches) {
  if (!reaches(last)) return std::nullopt;
  int low = first - 1, high = last;  // low fails or is below first
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    (reaches(mid) ? high : low) = mid;
  }
  return high;
}

// The fewest rounds whose half-width is within targetPct, in whole rotations.
std::optional<int> RoundsFor(const PairedSpeedup& p, Extended alpha, Extended targetPct) {
  const int rotation = p.rounds / p.units;
  const Extended sd = p.stdErrLog * std::sqrt(static_cast<Extended>(p.units));
  const auto reaches = [&](int n) {
    const Extended h = InvStudentT(n - 1, alpha) * sd / std::sqrt(static_cast<Extended>(n));
    return PercentHalfWidth(p.meanLog, h) <= targetPct;
  };
  const auto units = Fewest(2, kMaxRounds / rotation, reaches);
  if (!units) return std::nullopt;
  return std::max(*units * rotation, kVerdictMinRounds);
}

std::optional<Extended> MultiplierOf(const PlaceEstimate& e, Extended alpha,
                                     IntervalMethod method) {
  if (method == IntervalMethod::kAnytime) return AnytimeMultiplier(e, alpha);
  return FixedMultiplier(e, alpha);
}

// e as it would stand after n rounds at the same mean and spread: its information grows with
// the rounds, its parameters stay.
PlaceEstimate Extrapolated(const PlaceEstimate& e, int n) {
  const Extended scale = static_cast<Extended>(n) / e.rounds;
  return {n, n - (e.rounds - e.df), e.meanLog, e.stdErrLog / std::sqrt(scale),
          e.information * scale};
}

std::optional<int> RoundsFor(const PlaceEstimate& e, Extended alpha, Extended targetPct,
                             IntervalMethod method) {
  const auto reaches = [&](int n) {
    const PlaceEstimate at = Extrapolated(e, n);
    const auto multiplier = MultiplierOf(at, alpha, method);
    return multiplier && PercentHalfWidth(at.meanLog, *multiplier * at.stdErrLog) <= targetPct;
  };
  const auto rounds = Fewest(e.rounds - e.df + kVerdictMinDf, kMaxRounds, reaches);
  if (!rounds) return std::nullopt;
  return std::max(*rounds, kVerdictMinRounds);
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
  v.df = paired->units - 1;
  return v;
}

std::optional<Verdict> VerdictOfEstimate(const PlaceEstimate& e, Extended alpha, Extended targetPct,
                                         IntervalMethod method) {
  if (e.df < kVerdictMinDf) return std::nullopt;
  const auto multiplier = MultiplierOf(e, alpha, method);
  if (!multiplier) return std::nullopt;
  Verdict v;
  v.paired = IntervalOf(e, *multiplier, alpha, e.rounds);
  v.outcome = OutcomeOf(v.paired.lowPct, v.paired.highPct);
  v.targetPct = targetPct;
  v.roundsForTarget = RoundsFor(e, alpha, targetPct, method);
  v.method = method;
  v.df = e.df;
  return v;
}

bool Decided(const Verdict& v, Extended marginPct) {
  return v.outcome != Outcome::kNoClearDifference ||
         (v.paired.lowPct >= -marginPct && v.paired.highPct <= marginPct);
}

}  // namespace korrimet
