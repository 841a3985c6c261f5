#pragma once

// One comparison measured on several machines, combined. For each compared pair, each
// machine's own fixed-rounds estimate, its places as covariates (as its verdict is made), and
// three answers over the machines, each for a question of its own:
// - on these machines: the mean of the measured machines' speedups, weighted by rounds;
// - on average over machines like these (from kMinRandomStudies machines): each machine once;
// - on another machine like these (from kMinPredictionStudies): a prediction interval.
// The intervals hold for all pairs together (Bonferroni), as the verdicts do.
#include <optional>
#include <string>
#include <vector>

#include "documents/run_document.h"
#include "merge/run_matching.h"
#include "run/compared_pairs.h"
#include "stats/confidence.h"
#include "stats/meta_analysis.h"
#include "stats/paired.h"

namespace korrimet {

struct MergeOptions {
  Confidence confidence = Confidence::k99;
  bool allPairs = false;
  bool byPosition = false;  // match builds by position whatever their names
  // The runs of one node (machine.node, when named) are one machine: each run's estimate a
  // block of its own, the blocks weighted by rounds.
  bool byNode = false;
};

// A machine: one run, or with byNode every run on its node.
struct MergedMachine {
  std::vector<std::string> files;
  std::string processor, node;
  std::string design;  // "balanced", "as listed", "side by side", or those of its runs
};

struct MergedPair {
  BuildPair pair;                       // second over first: the build against the control, say
  std::vector<PairedSpeedup> machines;  // as MergeResult::machines, at MergeResult::Alpha
  Pooled these;
  std::optional<Pooled> likeThese, another;  // none with too few machines
  std::optional<Heterogeneity> spread;       // between the machines, from two of them
};

struct MergeResult {
  std::string command;
  BuildMatch matchedBy = BuildMatch::kSha256;
  std::vector<std::string> engines;  // the first run's builds' paths, for their names
  Confidence confidence = Confidence::k99;
  int comparisons = 1;  // the pairs the level holds for together
  std::vector<MergedMachine> machines;
  std::vector<MergedPair> pairs;
  // The significance of each interval: the level's, shared among the pairs.
  Extended Alpha() const;
};

// None, with the file and the reason in error, where the runs cannot be one comparison (see
// MatchRuns) or a machine has too few or too even readings for a pair.
std::optional<MergeResult> MergeRuns(const std::vector<RunDocument>& runs,
                                     const MergeOptions& options, std::string& error);

}  // namespace korrimet
