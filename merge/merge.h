#pragma once

// One comparison measured on several machines, combined: for each compared pair the speedup
// paired by round on each machine, and over all of them by fixed and by random effects.
#include <string>
#include <vector>

#include "documents/run_document.h"
#include "run/compared_pairs.h"
#include "stats/confidence.h"
#include "stats/meta_analysis.h"
#include "stats/paired.h"
#include "text/format_settings.h"

namespace korrimet {

struct MergedPair {
  BuildPair pair;  // second over first: the build against the control, say
  struct Machine {
    std::string file, processor;
    PairedSpeedup speedup;
  };
  std::vector<Machine> machines;
  Pooled fixed, random;
  bool headlineIsRandom = false;  // see RandomEffectsLead
  const Pooled& Headline() const { return headlineIsRandom ? random : fixed; }
};

struct MergeResult {
  std::string command;
  std::string matchedBy;             // "sha256" or "position"
  std::vector<std::string> engines;  // the first run's builds' paths, for their names
  Confidence confidence = Confidence::k99;
  std::vector<MergedPair> pairs;
};

// The runs must share the schema, the command line and the number of builds. Builds are
// matched by SHA-256 (in any order; the first run's order counts), or, where the files
// differ or a run does not name them, by position. None, with the file and the reason in
// error, otherwise.
std::optional<MergeResult> MergeRuns(const std::vector<RunDocument>& runs, Confidence confidence,
                                     bool allPairs, std::string& error);

// A headline sentence per pair, later build against earlier, with the wider of the pooled
// intervals, then a line per machine and both pooled intervals, the numbers with format's
// separators.
std::vector<std::string> MergeLines(const MergeResult& merge, const FormatSettings& format);
std::string MergeJson(const MergeResult& merge);

}  // namespace korrimet
