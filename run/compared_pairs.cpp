#include "run/compared_pairs.h"

namespace korrimet {

std::vector<BuildPair> ComparedPairs(int builds, bool allPairs) {
  std::vector<BuildPair> pairs;
  for (int i = 1; i <= (allPairs ? builds : std::min(builds, 1)); ++i)
    for (int j = i + 1; j <= builds; ++j) pairs.push_back({i, j});
  return pairs;
}

std::optional<PairedComparison> PairedOf(const RunResult& result, BuildPair pair,
                                         Confidence confidence) {
  const int built = static_cast<int>(result.builds.size());
  if (pair.first > built || pair.second > built) return std::nullopt;
  const BuildRow& first = result.builds[pair.first - 1].row;
  const BuildRow& second = result.builds[pair.second - 1].row;
  const bool firstFaster = second.average < first.average;
  const int faster = firstFaster ? pair.first : pair.second;
  const int slower = firstFaster ? pair.second : pair.first;
  const auto speedup =
      PairedByRound(result.Readings(faster), result.Readings(slower), LevelOf(confidence).alpha);
  if (!speedup) return std::nullopt;
  return PairedComparison{faster, slower, *speedup};
}

}  // namespace korrimet
