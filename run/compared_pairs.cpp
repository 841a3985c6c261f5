#include "run/compared_pairs.h"

#include "run/round_places.h"

namespace korrimet {
namespace {

bool Built(const RunResult& result, BuildPair pair) {
  const int built = static_cast<int>(result.builds.size());
  return pair.first <= built && pair.second <= built;
}

}  // namespace

std::vector<BuildPair> ComparedPairs(int builds, bool allPairs) {
  std::vector<BuildPair> pairs;
  for (int i = 1; i <= (allPairs ? builds : std::min(builds, 1)); ++i)
    for (int j = i + 1; j <= builds; ++j) pairs.push_back({i, j});
  return pairs;
}

std::optional<PairedComparison> PairedOf(const RunResult& result, BuildPair pair,
                                         Confidence confidence) {
  if (!Built(result, pair)) return std::nullopt;
  const auto speedup = PairedByRound(result.Readings(pair.second), result.Readings(pair.first),
                                     LevelOf(confidence).alpha, RotationRounds(result.settings));
  if (!speedup) return std::nullopt;
  return PairedComparison{pair.second, pair.first, *speedup};
}

std::optional<PairVerdict> VerdictOf(const RunResult& result, BuildPair pair,
                                     Confidence confidence) {
  if (!Built(result, pair)) return std::nullopt;
  const Extended target = result.settings.targetPrecisionPct
                              ? static_cast<Extended>(*result.settings.targetPrecisionPct)
                              : kDefaultTargetPct;
  const auto verdict =
      VerdictOf(result.Readings(pair.second), result.Readings(pair.first),
                LevelOf(confidence).alpha, target, RotationRounds(result.settings));
  if (!verdict) return std::nullopt;
  return PairVerdict{pair.second, pair.first, *verdict};
}

std::vector<PairVerdict> Verdicts(const RunResult& result, Confidence confidence, bool allPairs) {
  std::vector<PairVerdict> verdicts;
  for (const BuildPair& pair : ComparedPairs(static_cast<int>(result.builds.size()), allPairs))
    if (auto v = VerdictOf(result, pair, confidence)) verdicts.push_back(*v);
  return verdicts;
}

}  // namespace korrimet
