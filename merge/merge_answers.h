#pragma once

// The three answers of a merged pair as every output names them: the question each answers
// (its scope), how it is found, and its interval in percent.
#include <optional>
#include <string>
#include <vector>

#include "merge/merge.h"
#include "text/format_settings.h"

namespace korrimet {

struct PercentInterval {
  Extended speedupPct = 0, lowPct = 0, highPct = 0;
};

struct MergedAnswer {
  const char* key;    // of the merge's JSON document: "these_machines", ...
  const char* scope;  // "on these machines", ...
  const char* method;
  int fewest = 1;  // machines it needs
  std::optional<Pooled> pooled;
  std::optional<PercentInterval> interval;  // at the merge's Alpha; none with too few machines
};

// On these machines, on average over machines like these, on another machine like these.
std::vector<MergedAnswer> AnswersOf(const MergeResult& merge, const MergedPair& pair);

// "needs 3 machines or more"
std::string NeedsText(const MergedAnswer& answer);

// "95% two-sided", with " for all 3 pairs together" where the merge compares several.
std::string MergeLevelText(const MergeResult& merge, const FormatSettings& format);

}  // namespace korrimet
