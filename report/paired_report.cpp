#include "report/paired_report.h"

#include <cstdio>

namespace korrimet {
namespace {

std::string Percent(Extended value) {
  char text[64];
  std::snprintf(text, sizeof text, "%+.3f%%", static_cast<double>(value));
  return text;
}

}  // namespace

std::string PairedText(const PairedSpeedup& speedup) {
  return Percent(speedup.speedupPct) + " (" + Percent(speedup.lowPct) + " .. " +
         Percent(speedup.highPct) + ")";
}

std::string PairedLine(const PairedComparison& comparison) {
  return std::to_string(comparison.faster) + " vs " + std::to_string(comparison.slower) + ": " +
         PairedText(comparison.speedup);
}

std::vector<std::string> PairedBlock(const RunResult& result, Confidence confidence,
                                     bool allPairs) {
  std::vector<std::string> lines;
  const int builds = static_cast<int>(result.builds.size());
  for (const BuildPair& pair : ComparedPairs(builds, allPairs))
    if (const auto comparison = PairedOf(result, pair, confidence))
      lines.push_back(PairedLine(*comparison));
  if (lines.empty()) return lines;
  char level[32];
  std::snprintf(level, sizeof level, "%g%%",
                static_cast<double>((1 - LevelOf(confidence).alpha) * 100));
  lines.insert(lines.begin(), "Paired by round (" + std::string(level) + " two-sided):");
  return lines;
}

}  // namespace korrimet
