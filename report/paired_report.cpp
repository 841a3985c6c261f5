/*
 * Turns round-by-round comparisons into text: the run's build count gives the pairs, PairedOf
 * compares each, and those that yield a comparison become lines.
 */
#include "report/paired_report.h"

#include "report/speedup_text.h"

namespace korrimet {

std::string PairedLine(const PairedComparison& comparison) {
  return std::to_string(comparison.faster) + " vs " + std::to_string(comparison.slower) + ": " +
         SpeedupText(comparison.speedup.speedupPct, comparison.speedup.lowPct,
                     comparison.speedup.highPct);
}

std::vector<std::string> PairedBlock(const RunResult& result, Confidence confidence,
                                     bool allPairs) {
  std::vector<std::string> lines;
  const int builds = static_cast<int>(result.builds.size());
  for (const BuildPair& pair : ComparedPairs(builds, allPairs))
    if (const auto comparison = PairedOf(result, pair, confidence))
      lines.push_back(PairedLine(*comparison));
  // The heading is inserted last, so a run where no pair yields a comparison gives an empty block
  // and not a lone heading.
  if (lines.empty()) return lines;
  lines.insert(lines.begin(), "Paired by round (" + LevelText(confidence) + " two-sided):");
  return lines;
}

}  // namespace korrimet
