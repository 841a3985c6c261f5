/*
 * Decides which builds are compared and derives each pair's verdict from the run's readings.
 * PairRoundsOf turns two builds' runs into log ratios per round, EstimateWithPlaces makes an
 * estimate of them, and VerdictOf judges it at a level shared among the comparisons. Verdicts does
 * this for every compared pair, and AllClear asks whether each of them is decided. Nothing is
 * cached, so the functions can be called on a run that is still going on.
 */
#include "run/compared_pairs.h"

#include <algorithm>
#include <cmath>

#include "stats/confidence_sequence.h"

namespace korrimet {
namespace {

// The settings can name more builds than have results so far, so a pair is checked before its
// builds are indexed.
bool Built(const RunResult& result, BuildPair pair) {
  const int built = static_cast<int>(result.builds.size());
  return pair.first <= built && pair.second <= built;
}

// The builds the run was given, which its comparisons count, whether they ran or not.
int Builds(const RunResult& result) {
  return static_cast<int>(std::max(result.settings.engines.size(), result.builds.size()));
}

Extended TargetOf(const RunSettings& settings) {
  return settings.targetPrecisionPct ? static_cast<Extended>(*settings.targetPrecisionPct)
                                     : kDefaultTargetPct;
}

}  // namespace

std::vector<BuildPair> ComparedPairs(int builds, bool allPairs) {
  std::vector<BuildPair> pairs;
  // Without allPairs only build 1 is on the left, and with no builds the loop does not run. Four
  // builds give 3 pairs, or 6 with allPairs.
  for (int i = 1; i <= (allPairs ? builds : std::min(builds, 1)); ++i)
    for (int j = i + 1; j <= builds; ++j) pairs.push_back({i, j});
  return pairs;
}

std::vector<PairRound> PairRoundsOf(const RunResult& result, BuildPair pair) {
  if (!Built(result, pair)) return {};
  const auto& over = result.builds[static_cast<std::size_t>(pair.second - 1)].runs;
  const auto& under = result.builds[static_cast<std::size_t>(pair.first - 1)].runs;
  // Only rounds that both builds have run can be paired, so the shorter list sets the limit.
  const std::size_t rounds = std::min({over.size(), under.size(), std::size_t(result.rounds)});
  std::vector<PairRound> pairRounds;
  for (std::size_t r = 0; r < rounds; ++r) {
    // The logarithm needs a positive ratio. One reading of 0 or less drops the pair's rounds
    // altogether, not just its own round.
    if (over[r].value <= 0 || under[r].value <= 0) return {};
    // The cast comes first, or 110 / 100 would be cut to 1. Here the ratio is 1.1 and its
    // logarithm about 0.095; swapping the builds would only change the sign.
    const Extended ratio = static_cast<Extended>(over[r].value) / under[r].value;
    pairRounds.push_back({std::log(ratio), over[r].place, under[r].place});
  }
  return pairRounds;
}

bool EndsOnSequence(const RunSettings& settings) {
  return settings.untilClear || settings.targetPrecisionPct.has_value();
}

IntervalMethod MethodOf(const RunResult& r) {
  // The fixed interval is for a run that did all its rounds with no rule able to end it early.
  // While a run is going on the method is therefore kAnytime.
  const bool planned = r.Complete() && !r.StoppedEarly() && !EndsOnSequence(r.settings);
  return planned ? IntervalMethod::kFixed : IntervalMethod::kAnytime;
}

bool PlacesVaried(const RunResult& result) {
  for (const BuildResult& build : result.builds)
    for (const EngineRun& run : build.runs)
      if (run.place != build.runs.front().place) return true;
  return false;
}

// Takes the full alpha and sets no minimum of rounds, unlike VerdictOf, so its interval is not a
// verdict.
std::optional<PairedComparison> PairedOf(const RunResult& result, BuildPair pair,
                                         Confidence confidence) {
  const auto estimate = EstimateWithPlaces(PairRoundsOf(result, pair));
  if (!estimate) return std::nullopt;
  return PairedComparison{pair.second, pair.first,
                          FixedInterval(*estimate, LevelOf(confidence).alpha)};
}

std::optional<PairVerdict> VerdictOf(const RunResult& result, BuildPair pair, Confidence confidence,
                                     int comparisons) {
  const auto estimate = EstimateWithPlaces(PairRoundsOf(result, pair));
  if (!estimate || estimate->rounds < kVerdictMinRounds) return std::nullopt;
  // The comparisons share the allowed error equally: an alpha of 0.01 over 10 of them leaves 0.001
  // each. The max keeps a count of 0 from dividing.
  const Extended alpha = LevelOf(confidence).alpha / std::max(comparisons, 1);
  const auto verdict =
      VerdictOfEstimate(*estimate, alpha, TargetOf(result.settings), MethodOf(result));
  if (!verdict) return std::nullopt;
  return PairVerdict{pair.second, pair.first, std::max(comparisons, 1), *verdict};
}

int RoundsForVerdict(const RunSettings& settings) {
  if (settings.order == BuildOrder::kList) return kVerdictMinRounds;
  // In any order but the list's, the need grows with the number of engines once that plus
  // kVerdictMinDf exceeds kVerdictMinRounds.
  return std::max(kVerdictMinRounds, static_cast<int>(settings.engines.size()) + kVerdictMinDf);
}

int ComparisonsOf(const RunResult& result, bool allPairs) {
  return static_cast<int>(ComparedPairs(Builds(result), allPairs).size());
}

std::vector<PairVerdict> Verdicts(const RunResult& result, Confidence confidence, bool allPairs) {
  const auto pairs = ComparedPairs(Builds(result), allPairs);
  std::vector<PairVerdict> verdicts;
  // The share of alpha follows the number of pairs, not of verdicts found, so it does not shift as
  // more builds get their results.
  for (const BuildPair& pair : pairs)
    if (auto v = VerdictOf(result, pair, confidence, static_cast<int>(pairs.size())))
      verdicts.push_back(*v);
  return verdicts;
}

bool AllClear(const RunResult& result, Confidence confidence, bool allPairs) {
  const auto pairs = ComparedPairs(Builds(result), allPairs);
  const auto verdicts = Verdicts(result, confidence, allPairs);
  const auto margin = static_cast<Extended>(result.settings.clearMarginPct);
  // A pair still without a verdict makes the sizes differ and so counts as not clear. The check
  // for no pairs is needed because all_of is true for an empty list.
  return !pairs.empty() && verdicts.size() == pairs.size() &&
         std::all_of(verdicts.begin(), verdicts.end(),
                     [&](const PairVerdict& v) { return Decided(v.verdict, margin); });
}

}  // namespace korrimet
