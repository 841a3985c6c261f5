/*
 * Combines several runs of one comparison and writes the result as text lines or JSON. MergeRuns
 * first checks that the runs are comparable and works out which build of each run corresponds to
 * which build of the first, then estimates every compared pair on each machine and pools those
 * estimates twice, by fixed and by random effects. MergeLines and MergeJson only present that
 * result. Estimates stay log ratios until Percent converts them, and build numbers count from 1 in
 * the first run's order, while the order vectors hold positions from 0.
 */
#include "merge/merge.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "documents/json_export.h"
#include "report/speedup_text.h"
#include "report/verdict_text.h"
#include "stats/confidence_sequence.h"
#include "stats/distributions.h"
#include "stats/log_ratio.h"
#include "text/display_names.h"
#include "text/number_format.h"

namespace korrimet {
namespace {

using nlohmann::json;

// The position in run of each of the first run's builds, by file; empty when the files
// differ.
std::vector<std::size_t> BySha(const RunResult& first, const RunResult& run) {
  // With first holding files A, B and run holding B, A, the order is {1, 0}. A position is used
  // once only, so two builds with the same file are matched to two separate entries, and a file
  // that occurs less often in run than in first counts as a difference.
  std::vector<std::size_t> order;
  std::vector<bool> used(run.identities.size(), false);
  for (const auto& build : first.identities) {
    std::size_t at = 0;
    while (at < run.identities.size() && (used[at] || run.identities[at]->sha256 != build->sha256))
      ++at;
    if (at == run.identities.size()) return {};
    used[at] = true;
    order.push_back(at);
  }
  return order;
}

// BySha dereferences the identities without a check, so this has to hold for both runs before it
// is called. It is also true of a run with no identities at all; BySha then returns an empty
// order, which leads to matching by position.
bool AllNamed(const RunResult& run) {
  return std::all_of(run.identities.begin(), run.identities.end(),
                     [](const auto& identity) { return identity.has_value(); });
}

struct Interval {
  Extended mean, low, high;  // percent
};

// The margin is a distance between log ratios, so it is applied before the conversion and each end
// is converted on its own; it cannot be added to a percentage.
Interval Percent(const Pooled& p, Extended alpha) {
  const Extended margin = p.Margin(alpha);
  return {PercentOfLogRatio(p.mean), PercentOfLogRatio(p.mean - margin),
          PercentOfLogRatio(p.mean + margin)};
}

std::string Text(const Interval& i, const FormatSettings& format) {
  return SpeedupText(i.mean, i.low, i.high, format);
}

std::string Method(const MergedPair& p) {
  return p.headlineIsRandom ? "random effects" : "fixed effect";
}

// What the headline speaks for: random effects for machines like these, the fixed effect
// only for the ones measured.
std::string Scope(const MergedPair& p) {
  if (p.headlineIsRandom) return " for machines like these (random effects)";
  return p.machines.size() == 1 ? " on this machine" : " on these machines (fixed effect)";
}

std::string Runs(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " run" : " runs");
}

std::string Df(const Pooled& p) {
  return "t on " + std::to_string(p.df) + " df";
}

json Json(const Pooled& p, Extended alpha) {
  const Interval i = Percent(p, alpha);
  return {{"speedup_pct", static_cast<double>(i.mean)},
          {"ci_low_pct", static_cast<double>(i.low)},
          {"ci_high_pct", static_cast<double>(i.high)},
          {"df", p.df}};
}

// The order that leaves builds where they are: {0, 1, 2} for three.
std::vector<std::size_t> InOrder(std::size_t builds) {
  std::vector<std::size_t> order(builds);
  for (std::size_t i = 0; i < builds; ++i) order[i] = i;
  return order;
}

}  // namespace

// There must be at least one run, since the first sets the command, the number of builds and their
// order. The error text is written only when nothing is returned.
std::optional<MergeResult> MergeRuns(const std::vector<RunDocument>& runs, Confidence confidence,
                                     bool allPairs, std::string& error) {
  MergeResult merge;
  const RunResult& first = runs.front().result;
  merge.command = first.settings.commandLine;
  merge.confidence = confidence;
  std::vector<std::vector<std::size_t>> orders;
  for (const RunDocument& doc : runs) {
    const RunResult& run = doc.result;
    if (run.settings.commandLine != merge.command) {
      error = doc.file + ": another command line (\"" + run.settings.commandLine + "\", not \"" +
              merge.command + "\")";
      return std::nullopt;
    }
    if (run.builds.size() != first.builds.size()) {
      error = doc.file + ": other builds (" + std::to_string(run.builds.size()) + ", not " +
              std::to_string(first.builds.size()) + ")";
      return std::nullopt;
    }
    // An unnamed build in either run leaves an empty order, which marks this run as not matched by
    // file.
    const bool named = AllNamed(first) && AllNamed(run);
    orders.push_back(named ? BySha(first, run) : std::vector<std::size_t>{});
  }
  // Each machine that compiled its own builds has files of its own: then build i of every
  // run is taken for build i of the first.
  const bool bySha =
      std::none_of(orders.begin(), orders.end(), [](const auto& order) { return order.empty(); });
  merge.matchedBy = bySha ? "sha256" : "position";
  if (!bySha) std::fill(orders.begin(), orders.end(), InOrder(first.builds.size()));
  merge.engines = first.settings.engines;
  const Extended alpha = LevelOf(confidence).alpha;
  for (const BuildPair& pair : ComparedPairs(static_cast<int>(first.builds.size()), allPairs)) {
    MergedPair merged{pair, {}, {}, {}, false};
    std::vector<Estimate> estimates;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const RunResult& run = runs[r].result;
      // Translates a build number of the first run into this run's number. With the order {1, 0},
      // build 1 becomes 2 and build 2 becomes 1, so the pair keeps its direction even where the
      // run lists its builds the other way round.
      const auto no = [&](int build) {
        return static_cast<int>(orders[r][static_cast<std::size_t>(build - 1)] + 1);
      };
      // Each machine's own estimate, its places as covariates, as its verdict was made.
      const auto estimate =
          EstimateWithPlaces(PairRoundsOf(run, {no(pair.first), no(pair.second)}));
      const auto speedup = estimate ? std::optional(FixedInterval(*estimate, alpha)) : std::nullopt;
      // One machine without a usable estimate for one pair ends the whole merge. Each pair that is
      // returned therefore covers all the runs, in the order they were given.
      if (!speedup || speedup->stdErrLog <= 0) {
        error = runs[r].file + ": too few or too even readings to pair builds " +
                std::to_string(pair.second) + " and " + std::to_string(pair.first);
        return std::nullopt;
      }
      merged.machines.push_back({runs[r].file, runs[r].machine.processor, *speedup});
      // The pooling gets the log mean and its standard error, not the percentages, with one degree
      // of freedom fewer than the units and the number of rounds.
      estimates.push_back({speedup->meanLog, speedup->stdErrLog, speedup->units - 1,
                           static_cast<Extended>(speedup->rounds)});
    }
    merged.fixed = FixedEffect(estimates);
    merged.random = RandomEffects(estimates);
    // A single machine shows no spread between machines, so its headline stays with the fixed
    // effect.
    merged.headlineIsRandom =
        estimates.size() > 1 && RandomEffectsLead(merged.fixed, merged.random, alpha);
    merge.pairs.push_back(merged);
  }
  return merge;
}

std::vector<std::string> MergeLines(const MergeResult& merge, const FormatSettings& format) {
  const Extended alpha = LevelOf(merge.confidence).alpha;
  const std::vector<std::string> names = DisplayNames(merge.engines);
  const std::string matched =
      merge.matchedBy == "sha256"
          ? "builds matched by SHA-256"
          : "builds matched by position (their files differ between the runs)";
  // Each pair holds one machine per run, so the first pair gives the number of runs; without pairs
  // the line says 0.
  std::vector<std::string> lines = {"Merged " +
                                    Runs(merge.pairs.empty() ? 0 : merge.pairs[0].machines.size()) +
                                    " of \"" + merge.command + "\", " + matched + " (" +
                                    LevelText(merge.confidence, format) + " two-sided):"};
  for (const MergedPair& p : merge.pairs) {
    const Interval headline = Percent(p.Headline(), alpha);
    const std::string against =
        names[static_cast<std::size_t>(p.pair.first - 1)] + (p.pair.first == 1 ? " (control)" : "");
    // The outcome is judged from the pooled headline interval, not from the machines' own
    // verdicts, and Scope then says which machines it speaks for.
    lines.push_back(OutcomeSentence(names[static_cast<std::size_t>(p.pair.second - 1)], against,
                                    OutcomeOf(headline.low, headline.high), headline.mean,
                                    headline.low, headline.high, format) +
                    Scope(p));
    // These intervals were computed in MergeRuns at the same alpha as the pooled ones, so the
    // lines can be compared directly.
    for (const auto& m : p.machines)
      lines.push_back(
          "  " + m.processor + " (" + m.file +
          "): " + SpeedupText(m.speedup.speedupPct, m.speedup.lowPct, m.speedup.highPct, format) +
          ", " + std::to_string(m.speedup.rounds) + " rounds");
    lines.push_back("  fixed effect (weighted by rounds, " + Df(p.fixed) +
                    "): " + Text(Percent(p.fixed, alpha), format));
    if (p.machines.size() == 1) continue;  // no spread between machines to see
    // I^2 is kept as a fraction and shown as a percentage: 0.25 becomes 25. The JSON keeps the
    // fraction.
    lines.push_back("  random effects (Hartung-Knapp, " + Df(p.random) +
                    "): " + Text(Percent(p.random, alpha), format) + ", tau^2 " +
                    FormatSignificant(static_cast<double>(p.random.tau2), 3, format) + ", I^2 " +
                    FormatDecimal(static_cast<double>(p.random.i2 * 100), 1, format) + "%");
  }
  return lines;
}

std::string MergeJson(const MergeResult& merge) {
  const Extended alpha = LevelOf(merge.confidence).alpha;
  const std::vector<std::string> names = DisplayNames(merge.engines);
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
    json headline = Json(p.Headline(), alpha);
    headline["method"] = Method(p);
    // Written for a single machine too, where MergeLines leaves the random effects out, so that
    // each pair has the same keys.
    json random = Json(p.random, alpha);
    random["tau2"] = static_cast<double>(p.random.tau2);
    random["i2"] = static_cast<double>(p.random.i2);
    pairs.push_back({{"build", p.pair.second},
                     {"against", p.pair.first},
                     {"name", names[static_cast<std::size_t>(p.pair.second - 1)]},
                     {"against_name", names[static_cast<std::size_t>(p.pair.first - 1)]},
                     {"machines", machines},
                     {"headline", headline},
                     {"fixed_effect", Json(p.fixed, alpha)},
                     {"random_effects", random}});
  }
  // The level is the confidence, not alpha: an alpha of 0.01 is written as 0.99.
  const json doc = {{"schema", kRunSchema},
                    {"command", merge.command},
                    {"matched_by", merge.matchedBy},
                    {"level", static_cast<double>(1 - LevelOf(merge.confidence).alpha)},
                    {"pairs", pairs}};
  // File names and command lines need not be valid UTF-8; the replace handler substitutes bad
  // bytes, where the default one would throw.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace korrimet
