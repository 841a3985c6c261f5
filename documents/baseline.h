#pragma once

// A run set against a baseline, an earlier run's document: each build against the
// baseline's build of the same file (by SHA-256, or failing that by path), with Welch's
// interval on the logs of the readings, and warnings where the two runs are hard to compare.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documents/run_document.h"
#include "machine/machine_facts.h"
#include "run/run_result.h"
#include "stats/confidence.h"
#include "stats/pair_stats.h"
#include "text/format_settings.h"

namespace korrimet {

// Letters, digits, '.', '_' and '-' only: a name that can only ever name a file in the
// baselines' folder.
bool ValidBaselineName(const std::string& name);

struct BaselineMatch {
  int no = 0;                           // the build of this run
  int baselineNo = 0;                   // the baseline's build it was set against; 0: none
  std::string matchedBy;                // "sha256", "path", or empty
  std::optional<WelchSpeedup> speedup;  // of this build over the baseline's
};

struct BaselineComparison {
  std::string name;  // as the user gave it
  std::string date;  // when the baseline ran, ISO 8601 UTC
  Confidence confidence = Confidence::k99;
  std::vector<BaselineMatch> builds;
  std::vector<std::string> warnings;
};

// now: seconds since 1970-01-01 UTC, for the baseline's age.
BaselineComparison CompareWithBaseline(const RunResult& result, const MachineSnapshot& machine,
                                       const RunDocument& baseline, const std::string& name,
                                       Confidence confidence, std::int64_t now);

// "This run against the baseline NAME (date), ...:", then a sentence per build and the
// warnings.
std::vector<std::string> BaselineLines(const BaselineComparison& comparison,
                                       const RunResult& result, const FormatSettings& format);

}  // namespace korrimet
