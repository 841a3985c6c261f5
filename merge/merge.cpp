/*
 * Combines several runs of one comparison into a MergeResult. MatchRuns pairs up their builds,
 * Machines groups the runs, and for each compared pair EstimateOf gives one log-ratio estimate per
 * machine, which Pool then combines over the machines. A pair's machines stand in the same order
 * as MergeResult::machines, as both follow the one grouping. The first failure ends the whole
 * merge: no partial result is returned, and error holds the reason.
 */
#include "merge/merge.h"

#include <algorithm>

#include "stats/confidence_sequence.h"
#include "stats/place_regression.h"
#include "stats/verdict.h"

namespace korrimet {
namespace {

std::string DesignOf(const RunSettings& settings) {
  if (settings.concurrent) return "side by side";
  return settings.order == BuildOrder::kList ? "as listed" : "balanced";
}

// The runs of each machine, in the order of their first run.
std::vector<std::vector<std::size_t>> Machines(const std::vector<RunDocument>& runs, bool byNode) {
  std::vector<std::vector<std::size_t>> machines;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string& node = runs[r].machine.node;
    // Comparing with a group's first run is enough, since a group's runs share its node and no
    // group is empty. A run without a node name matches nothing and starts a machine of its own:
    // with byNode, the nodes "a", "", "a", "" give the groups {0, 2}, {1} and {3}.
    const auto same = std::find_if(machines.begin(), machines.end(), [&](const auto& m) {
      return byNode && !node.empty() && runs[m.front()].machine.node == node;
    });
    if (same == machines.end())
      machines.push_back({r});
    else
      same->push_back(r);
  }
  return machines;
}

MergedMachine MachineOf(const std::vector<RunDocument>& runs, const std::vector<std::size_t>& of) {
  MergedMachine machine;
  machine.processor = runs[of.front()].machine.processor;
  machine.node = runs[of.front()].machine.node;
  std::vector<std::string> designs;
  for (const std::size_t r : of) {
    machine.files.push_back(runs[r].file);
    const std::string design = DesignOf(runs[r].result.settings);
    if (std::find(designs.begin(), designs.end(), design) == designs.end())
      designs.push_back(design);
  }
  // Joins the distinct designs as a phrase: "balanced", "balanced and as listed", or "balanced, as
  // listed and side by side".
  for (std::size_t d = 0; d < designs.size(); ++d)
    machine.design += (d == 0 ? "" : d + 1 == designs.size() ? " and " : ", ") + designs[d];
  return machine;
}

// The machine's estimate of the pair: each run's own, its places as covariates, then, for a
// machine of several runs, theirs together weighted by rounds, each run a block of its own
// whose places are its own. None, with the file in error, where a run has too few or too even
// readings.
std::optional<PlaceEstimate> EstimateOf(const std::vector<RunDocument>& runs,
                                        const std::vector<std::size_t>& of,
                                        const RunMatching& matching, BuildPair pair,
                                        std::string& error) {
  std::vector<Estimate> blocks;
  int rounds = 0;
  Extended information = 0;
  for (const std::size_t r : of) {
    // Build numbers count from 1 and matching.orders from 0, hence the -1 and the +1: where
    // orders[r] is {1, 0}, the pair's build 1 is build 2 of run r.
    const auto no = [&](int build) {
      return static_cast<int>(matching.orders[r][static_cast<std::size_t>(build - 1)] + 1);
    };
    const auto e =
        EstimateWithPlaces(PairRoundsOf(runs[r].result, {no(pair.first), no(pair.second)}));
    // One unusable run fails its machine, and with it the merge, rather than being left out of the
    // blocks.
    if (!e || e->df < kVerdictMinDf || e->stdErrLog <= 0) {
      error = runs[r].file + ": too few or too even readings to pair builds " +
              std::to_string(pair.second) + " and " + std::to_string(pair.first);
      return std::nullopt;
    }
    blocks.push_back({e->meanLog, e->stdErrLog, e->df, Extended(e->rounds)});
    rounds += e->rounds;
    information += e->information;
  }
  const Pooled p = FixedEffect(blocks);
  return PlaceEstimate{rounds, p.df, p.mean, p.stdErr, information};
}

// Only these is filled for any number of machines. The others stay none below their thresholds,
// and AnswersOf passes that on as an answer without an interval.
void Pool(MergedPair& merged, const std::vector<Estimate>& estimates) {
  const int k = static_cast<int>(estimates.size());
  merged.these = FixedEffect(estimates);
  if (k > 1) merged.spread = Between(estimates);
  if (k >= kMinRandomStudies) merged.likeThese = MeanOverStudies(estimates);
  if (k >= kMinPredictionStudies) merged.another = NextStudy(estimates);
}

}  // namespace

// A level's alpha of 0.06 over 3 comparisons gives 0.02 for each interval. The max keeps the
// divisor at 1 when there are no pairs.
Extended MergeResult::Alpha() const {
  return LevelOf(confidence).alpha / std::max(comparisons, 1);
}

std::optional<MergeResult> MergeRuns(const std::vector<RunDocument>& runs,
                                     const MergeOptions& options, std::string& error) {
  const auto matching = MatchRuns(runs, options.byPosition, error);
  if (!matching) return std::nullopt;
  MergeResult merge;
  const RunResult& first = runs.front().result;
  merge.command = first.settings.commandLine;
  merge.matchedBy = matching->by;
  merge.engines = first.settings.engines;
  merge.confidence = options.confidence;
  const auto pairs = ComparedPairs(static_cast<int>(first.builds.size()), options.allPairs);
  // Must be set before the loop below calls Alpha(): with the default of 1, the machines'
  // intervals would be too narrow for several pairs.
  merge.comparisons = static_cast<int>(pairs.size());
  const auto machines = Machines(runs, options.byNode);
  for (const auto& of : machines) merge.machines.push_back(MachineOf(runs, of));
  for (const BuildPair& pair : pairs) {
    MergedPair merged{pair, {}, {}, std::nullopt, std::nullopt, std::nullopt};
    std::vector<Estimate> estimates;
    for (const auto& of : machines) {
      const auto estimate = EstimateOf(runs, of, *matching, pair, error);
      if (!estimate) return std::nullopt;
      merged.machines.push_back(FixedInterval(*estimate, merge.Alpha()));
      estimates.push_back(
          {estimate->meanLog, estimate->stdErrLog, estimate->df, Extended(estimate->rounds)});
    }
    Pool(merged, estimates);
    merge.pairs.push_back(merged);
  }
  return merge;
}

}  // namespace korrimet
