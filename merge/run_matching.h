#pragma once

// Whether saved runs can be one comparison, and which build of each run is which build of
// the first. Runs of another command or another number of builds, and the same run given
// twice, are refused. Builds are matched by their files' SHA-256, in any order; where the
// files differ (each machine compiled its own builds) by position, but only where the builds
// go by the same names in every run, or where the caller asks for position.
#include <optional>
#include <string>
#include <vector>

#include "documents/run_document.h"

namespace korrimet {

enum class BuildMatch { kSha256, kName, kPosition };

struct RunMatching {
  BuildMatch by = BuildMatch::kSha256;
  // For each run, the index in its builds of each of the first run's builds.
  std::vector<std::vector<std::size_t>> orders;
};

// None, with the files and the reason in error, where the runs cannot be merged.
std::optional<RunMatching> MatchRuns(const std::vector<RunDocument>& runs, bool byPosition,
                                     std::string& error);

// "sha256", "name" or "position", as documents name the match.
std::string MatchKey(BuildMatch by);

}  // namespace korrimet
