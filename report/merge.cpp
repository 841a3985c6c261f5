/*
 * Combines several runs of the same builds, one per machine, into one speedup per pair of builds.
 * MergeRuns checks that the runs belong together, lines up their builds, estimates each pair's
 * speedup within each run and pools these estimates under a fixed and a random effects model.
 * MergeLines and MergeJson then present the result as text and as JSON. Pooling works on
 * logarithms of speed ratios; Percent turns them into percentages at the end.
 */
#include "report/merge.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "report/json_export.h"
#include "report/speedup_text.h"
#include "run/round_places.h"
#include "stats/distributions.h"
#include "text/number_format.h"

namespace korrimet {
namespace {

using nlohmann::json;

// The position in run of each of the first run's builds, by file; empty when the files
// differ.
std::vector<std::size_t> BySha(const RunDocument& first, const RunDocument& run) {
  std::vector<std::size_t> order;
  // Each position is given out once, so two builds with the same hash still get different places:
  // hashes A, A against A, A give 0, 1.
  std::vector<bool> used(run.builds.size(), false);
  for (const auto& build : first.builds) {
    std::size_t at = 0;
    while (at < run.builds.size() && (used[at] || run.builds[at].sha256 != build.sha256)) ++at;
    // One build without a partner voids the whole match, since a partial order would pair wrong
    // builds.
    if (at == run.builds.size()) return {};
    used[at] = true;
    order.push_back(at);
  }
  return order;
}

bool AllNamed(const RunDocument& run) {
  for (const auto& build : run.builds)
    if (!build.sha256) return false;
  return true;
}

struct Interval {
  Extended mean, low, high;  // percent
};

// The bounds are taken on the log scale and converted afterwards, so they are not symmetric in
// percent: mean 0.02, standard error 0.005 and z 1.96 give 2.02 with bounds 1.03 and 3.02.
Interval Percent(const Pooled& p, Extended z) {
  const auto pct = [](Extended logRatio) { return (std::exp(logRatio) - 1) * 100; };
  return {pct(p.mean), pct(p.mean - z * p.stdErr), pct(p.mean + z * p.stdErr)};
}

// Half of alpha goes to each tail: an alpha of 0.05 asks for the 0.975 quantile, about 1.96.
Extended NormalQuantile(Confidence confidence) {
  bool fault = false;
  return InvNormal(1 - LevelOf(confidence).alpha / 2, fault);
}

std::string Text(const Interval& i, const FormatSettings& format) {
  return SpeedupText(i.mean, i.low, i.high, format);
}

// IntervalOf in merge_document.cpp reads these three keys by name, so a renamed key must change
// there too.
json Json(const Interval& i) {
  return {{"speedup_pct", static_cast<double>(i.mean)},
          {"ci_low_pct", static_cast<double>(i.low)},
          {"ci_high_pct", static_cast<double>(i.high)}};
}

}  // namespace

// runs must hold at least one run, because the first sets the command, the number of builds and
// their numbering for the others. The first mismatch ends the merge with none and a text in error
// that names the run's file.
std::optional<MergeResult> MergeRuns(const std::vector<RunDocument>& runs, Confidence confidence,
                                     bool allPairs, std::string& error) {
  MergeResult merge;
  merge.command = runs.front().command;
  merge.confidence = confidence;
  bool named = true;
  // A single build without a hash, in whichever run, switches all runs to matching by position.
  for (const auto& run : runs) named = named && AllNamed(run);
  merge.matchedBy = named ? "sha256" : "position";
  std::vector<std::vector<std::size_t>> orders;
  for (const RunDocument& run : runs) {
    if (run.command != merge.command) {
      error = run.file + ": another command line (\"" + run.command + "\", not \"" + merge.command +
              "\")";
      return std::nullopt;
    }
    // Equal counts come first: BySha looks only for the first run's builds and would not notice an
    // extra one in this run.
    if (run.builds.size() != runs.front().builds.size()) {
      error = run.file + ": other builds (" + std::to_string(run.builds.size()) + ", not " +
              std::to_string(runs.front().builds.size()) + ")";
      return std::nullopt;
    }
    std::vector<std::size_t> order(run.builds.size());
    // The order by position, which stands unless hashes replace it.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (named) order = BySha(runs.front(), run);
    if (order.empty()) {
      error = run.file + ": other builds (their SHA-256 differ from " + runs.front().file + "'s)";
      return std::nullopt;
    }
    orders.push_back(order);
  }
  const Extended alpha = LevelOf(confidence).alpha;
  for (const BuildPair& pair :
       ComparedPairs(static_cast<int>(runs.front().builds.size()), allPairs)) {
    MergedPair merged{pair, {}, {}, {}};
    std::vector<Estimate> estimates;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const auto& builds = runs[r].builds;
      // Pair numbers count from 1 in the first run's order, and orders translates them for this
      // run. With the order 1, 0, build 2 is read from position 0 here.
      const auto& over = builds[orders[r][static_cast<std::size_t>(pair.second - 1)]].readings;
      const auto& under = builds[orders[r][static_cast<std::size_t>(pair.first - 1)]].readings;
      const int rotation =
          RotationRounds(static_cast<int>(builds.size()), runs[r].concurrent, runs[r].alternate);
      const auto speedup = PairedByRound(over, under, alpha, rotation);
      // A standard error of zero would leave an inverse-variance weight without a finite value, so
      // readings that even are refused like missing ones.
      if (!speedup || speedup->stdErrLog <= 0) {
        error = runs[r].file + ": too few or too even readings to pair builds " +
                std::to_string(pair.second) + " and " + std::to_string(pair.first);
        return std::nullopt;
      }
      merged.machines.push_back({runs[r].file, runs[r].processor, *speedup});
      // The pooling gets the log values; the percentages stay in machines for display.
      estimates.push_back({speedup->meanLog, speedup->stdErrLog});
    }
    merged.fixed = FixedEffect(estimates);
    merged.random = RandomEffects(estimates);
    merge.pairs.push_back(merged);
  }
  return merge;
}

std::vector<std::string> MergeLines(const MergeResult& merge, const FormatSettings& format) {
  const Extended z = NormalQuantile(merge.confidence);
  // Every pair holds one machine per run, so the first pair's count is the number of runs. Without
  // pairs it is given as 0.
  std::vector<std::string> lines = {
      "Merged " + std::to_string(merge.pairs.empty() ? 0 : merge.pairs[0].machines.size()) +
      " runs of \"" + merge.command + "\", builds matched by " + merge.matchedBy + " (" +
      LevelText(merge.confidence, format) + " two-sided):"};
  for (const MergedPair& p : merge.pairs) {
    const std::string name = std::to_string(p.pair.second) + " vs " + std::to_string(p.pair.first);
    // The headline figure is the random effects estimate; the line further down repeats it with
    // its measures of spread between machines.
    lines.push_back(name + ": " + Text(Percent(p.random, z), format) + " over all machines");
    for (const auto& m : p.machines)
      lines.push_back(
          "  " + m.processor + " (" + m.file +
          "): " + SpeedupText(m.speedup.speedupPct, m.speedup.lowPct, m.speedup.highPct, format) +
          ", " + std::to_string(m.speedup.rounds) + " rounds");
    lines.push_back("  fixed effect: " + Text(Percent(p.fixed, z), format));
    // i2 is a fraction and is shown in percent: 0.25 appears as 25.0%.
    lines.push_back("  random effects: " + Text(Percent(p.random, z), format) + ", tau^2 " +
                    FormatSignificant(static_cast<double>(p.random.tau2), 3, format) + ", I^2 " +
                    FormatDecimal(static_cast<double>(p.random.i2 * 100), 1, format) + "%");
  }
  return lines;
}

std::string MergeJson(const MergeResult& merge) {
  const Extended z = NormalQuantile(merge.confidence);
  json pairs = json::array();
  for (const MergedPair& p : merge.pairs) {
    json machines = json::array();
    for (const auto& m : p.machines)
      machines.push_back({{"file", m.file},
                          {"processor", m.processor},
                          {"rounds", m.speedup.rounds},
                          {"speedup_pct", static_cast<double>(m.speedup.speedupPct)},
                          {"ci_low_pct", static_cast<double>(m.speedup.lowPct)},
                          {"ci_high_pct", static_cast<double>(m.speedup.highPct)}});
    json random = Json(Percent(p.random, z));
    // Both go in beside the interval's keys, and i2 stays a fraction here, unlike in the text
    // lines.
    random["tau2"] = static_cast<double>(p.random.tau2);
    random["i2"] = static_cast<double>(p.random.i2);
    pairs.push_back({{"build", p.pair.second},
                     {"against", p.pair.first},
                     {"machines", machines},
                     {"fixed_effect", Json(Percent(p.fixed, z))},
                     {"random_effects", random}});
  }
  const json doc = {{"schema", kRunSchema},
                    {"command", merge.command},
                    {"matched_by", merge.matchedBy},
                    {"level", static_cast<double>(1 - LevelOf(merge.confidence).alpha)},
                    {"pairs", pairs}};
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace korrimet
