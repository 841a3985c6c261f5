/*
 * Pairs each build of a run with a build of a saved run, measures the speedup between the two and
 * words the outcome. CompareWithBaseline goes through this run's builds in order, and one list of
 * taken builds is shared by those steps, so no saved build is matched twice. The differences that
 * make the runs hard to compare are gathered once, after the builds. BaselineLines only words a
 * finished comparison, and it needs the same run result, since the build numbers index that run's
 * engines.
 */
#include "documents/baseline.h"

#include <algorithm>

#include "report/noise_report.h"
#include "report/speedup_text.h"
#include "report/verdict_text.h"
#include "run/file_identity.h"
#include "stats/verdict.h"
#include "text/display_names.h"

namespace korrimet {
namespace {

// The test is strict: exactly 30 days gives no warning, while one second more does and is shown as
// "30 days old", because the division drops the rest.
constexpr std::int64_t kStaleDays = 30;

// The baseline's build for this run's build no: the first unused one with the same file,
// else with the same path.
BaselineMatch Match(const RunResult& result, const RunDocument& baseline, int no,
                    std::vector<bool>& used) {
  // Build numbers start at 1, so a baselineNo of 0 can mean that nothing matched, and it is also
  // what keeps both loops going.
  BaselineMatch match;
  match.no = no;
  const auto identity = result.Identity(no);
  const std::string& path = result.settings.engines[static_cast<std::size_t>(no - 1)];
  const RunResult& saved = baseline.result;
  // The whole baseline is searched by hash before any path is tried, so a moved or renamed file
  // still finds its build even when another build stands earlier under the same path.
  for (const char* by : {"sha256", "path"}) {
    for (std::size_t i = 0; i < saved.builds.size() && match.baselineNo == 0; ++i) {
      // A file's identity may be missing on either side; such a pair fails the hash pass and can
      // match by path only.
      const auto theirs = saved.identities[i];
      const bool same = std::string(by) == "sha256"
                            ? identity && theirs && theirs->sha256 == identity->sha256
                            : saved.settings.engines[i] == path;
      if (used[i] || !same) continue;
      used[i] = true;
      match.baselineNo = static_cast<int>(i + 1);
      match.matchedBy = by;
    }
  }
  return match;
}

void Warn(const RunResult& result, const MachineSnapshot& machine, const RunDocument& baseline,
          std::int64_t now, std::vector<std::string>& warnings) {
  // The governor and boost are optional on both sides. Two unknown values compare as equal, while
  // a value known on one side only counts as a difference and warns.
  const NoiseSummary noise = SummarizeNoise(result, FormatSettings{});  // its facts only
  const RunSettings& s = result.settings;
  const RunSettings& theirs = baseline.result.settings;
  const std::int64_t started = baseline.result.started;
  const std::pair<bool, std::string> rules[] = {
      {machine.processor != baseline.machine.processor,
       "the baseline ran on another processor: " + baseline.machine.processor},
      {machine.os != baseline.machine.os,
       "the baseline ran on another system or kernel: " + baseline.machine.os},
      {noise.governor != baseline.governor, "the baseline ran with another frequency governor: " +
                                                baseline.governor.value_or("not known")},
      {noise.boost != baseline.boost, "the baseline ran with turbo or boost set otherwise"},
      {s.commandLine != theirs.commandLine,
       "the baseline ran another engine command: " + theirs.commandLine},
      {s.perfToken != theirs.perfToken || s.sigToken != theirs.sigToken,
       "the baseline read other tokens"},
      {now - started > kStaleDays * 86400,
       "the baseline is " + std::to_string((now - started) / 86400) + " days old"},
  };
  // Warnings come out in the order of the table, whose texts are all built first, whether or not
  // they apply.
  for (const auto& [applies, warning] : rules)
    if (applies) warnings.push_back(warning);
}

}  // namespace

bool ValidBaselineName(const std::string& name) {
  // Characters are taken as unsigned because isalnum is undefined for negative values, which bytes
  // above 127 would be where char is signed.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_' || c == '-';
  });
}

BaselineComparison CompareWithBaseline(const RunResult& result, const MachineSnapshot& machine,
                                       const RunDocument& baseline, const std::string& name,
                                       Confidence confidence, std::int64_t now) {
  BaselineComparison c;
  c.name = name;
  c.confidence = confidence;
  c.date = IsoUtc(baseline.result.started);
  // One flag per saved build, kept across the loop. If both runs list the same file twice, build 1
  // takes saved build 1, and build 2 finds that one used and takes saved build 2.
  std::vector<bool> used(baseline.result.builds.size(), false);
  for (const BuildResult& build : result.builds) {
    BaselineMatch match = Match(result, baseline, build.row.no, used);
    // A baseline cut short counts its whole rounds only, as its own verdicts did.
    if (match.baselineNo)
      match.speedup = WelchLogSpeedupOf(result.Readings(build.row.no),
                                        baseline.result.WholeRounds(match.baselineNo),
                                        LevelOf(confidence).alpha);
    // Unmatched builds are kept too, with an empty speedup, so the list has one entry per build of
    // this run, in its order.
    c.builds.push_back(match);
  }
  Warn(result, machine, baseline, now, c.warnings);
  return c;
}

std::vector<std::string> BaselineLines(const BaselineComparison& c, const RunResult& result,
                                       const FormatSettings& format) {
  std::vector<std::string> lines = {"This run against the baseline " + c.name + " (" + c.date +
                                    "), Welch on log readings, " + LevelText(c.confidence, format) +
                                    " two-sided:"};
  const std::vector<std::string> names = DisplayNames(result.settings.engines);
  for (const BaselineMatch& m : c.builds) {
    const std::string name = names[static_cast<std::size_t>(m.no - 1)];
    // This must be tested before the speedup, which is also empty for an unmatched build and would
    // be reported as a lack of spread.
    if (!m.baselineNo) {
      lines.push_back(name + ": no build of the baseline matches");
      continue;
    }
    const std::string its =
        "its build " + std::to_string(m.baselineNo) +
        (m.matchedBy == "sha256" ? ", the same file" : ", matched by path only");
    if (!m.speedup) {
      lines.push_back(name + ": no interval against the baseline (no spread), " + its);
      continue;
    }
    const WelchSpeedup& w = *m.speedup;
    lines.push_back(OutcomeSentence(name, "the baseline (" + its + ")",
                                    OutcomeOf(w.lowPct, w.highPct), w.speedupPct, w.lowPct,
                                    w.highPct, format));
  }
  for (const std::string& warning : c.warnings) lines.push_back("warning: " + warning);
  return lines;
}

}  // namespace korrimet
