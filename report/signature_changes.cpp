/*
 * Lists, for the builds flagged failedSig in a verified run, the distinct signatures among their
 * runs.
 */
#include "report/signature_changes.h"

#include <algorithm>

namespace korrimet {

std::vector<std::string> SignatureChanges(const RunResult& result) {
  std::vector<std::string> lines;
  if (!result.settings.verify) return lines;
  for (const BuildResult& build : result.builds) {
    if (!build.row.failedSig) continue;
    std::vector<std::int64_t> seen;
    // The linear search keeps the order of first appearance, which a sorted set would lose: runs
    // with 5, 5, 6, 5 give "5, 6".
    for (const EngineRun& run : build.runs)
      if (std::find(seen.begin(), seen.end(), run.signature) == seen.end())
        seen.push_back(run.signature);
    std::string line = "build " + std::to_string(build.row.no) + " (" + build.row.build + "): ";
    for (std::size_t i = 0; i < seen.size(); ++i) line += (i ? ", " : "") + std::to_string(seen[i]);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace korrimet
