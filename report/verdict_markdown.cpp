/*
 * Writes a finished or interrupted run as Markdown: an introductory line, an account of how the
 * run went, the table of verdicts, and the noise warnings as footnotes. VerdictMarkdown takes the
 * full warning list from SummarizeNoise and works out how many belong to the machine; RunAccount
 * then hands out the following numbers build by build. References and footnotes match only while
 * both go through result.builds in the same order and BuildWarnings returns the same lists. Names,
 * messages and warnings pass through MarkdownPlain, so a pipe in a path cannot split a table cell.
 */
#include "report/verdict_markdown.h"

#include "report/markdown_text.h"
#include "report/noise_report.h"
#include "report/speedup_text.h"
#include "report/verdict_text.h"
#include "run/compared_pairs.h"
#include "run/cpu_set.h"
#include "text/display_names.h"
#include "text/number_format.h"

namespace korrimet {
namespace {

// "balanced, one build at a time on CPU 2-3", "side by side on CPU 0-3, balanced over the
// CPUs": the builds' order in a round, and where they ran.
std::string OrderText(const RunSettings& s) {
  // Carries its own leading space, so that without chosen CPUs it vanishes from the sentence
  // without leaving a gap.
  const std::string cpus = s.cpus.empty() ? "" : " on CPU " + FormatCpuList(s.cpus);
  const bool listed = s.order == BuildOrder::kList;
  if (s.concurrent)
    return "side by side" + cpus +
           (listed ? ", each build on the same CPU every round" : ", balanced over the CPUs");
  return std::string(listed ? "as listed" : "balanced") + ", one build at a time" + cpus;
}

// Why the run ended where it did.
std::string EndText(const RunResult& r) {
  const std::string& m = r.message;
  switch (r.ending) {
    case RunEnding::kComplete:
      // Clear verdicts are tested before the precision target, so a run with both flags set is
      // reported as ended by its clear verdicts.
      if (r.stoppedClear) return StopText(r);
      if (r.stoppedAtPrecision)
        return "stopped at round " + std::to_string(r.rounds) +
               ": the target precision was reached";
      return "all " + std::to_string(r.rounds) + " rounds asked for ran";
    case RunEnding::kStopped:
      // Without a build there is no round to name.
      if (r.builds.empty()) return "stopped before the first test";
      return "stopped at round " + std::to_string(r.RoundReached()) + " of " +
             std::to_string(r.settings.tests);
    case RunEnding::kFailedRun:
      // The message's first line says only that a run failed; the second says which and why.
      return "a run failed: " +
             (m.find('\n') == std::string::npos ? m : m.substr(m.find('\n') + 1));
    case RunEnding::kError:
      return "an error ended it: " + m;
    case RunEnding::kRunning:
      // Leaves the switch for the final return, which thus also covers a value that matches no
      // case.
      break;
  }
  return "still running";
}

// "[^2][^3]": references to the footnotes first, first + 1, ... of count.
std::string Notes(std::size_t first, std::size_t count) {
  // A count of 0 gives an empty text, so a build or machine without warnings gets no reference.
  std::string refs;
  for (std::size_t n = first; n < first + count; ++n) refs += "[^" + std::to_string(n) + "]";
  return refs;
}

// How the run was made, and each build's average with the references to its warnings;
// machineNotes: the references to the machine's.
std::string RunAccount(const RunResult& result, const std::vector<std::string>& names,
                       const FormatSettings& format, std::size_t machineNotes) {
  const RunSettings& s = result.settings;
  std::string text =
      "- Order: " + OrderText(s) + "\n- Tests per build: " + std::to_string(s.tests) + " asked, " +
      std::to_string(result.rounds) + " done\n- End: " + MarkdownPlain(EndText(result)) + "\n\n";
  if (result.builds.empty()) return text;
  text += "| Build | Average (nodes/s) | Tests |\n|---|--:|--:|\n";
  // The first number after the machine's footnotes. With 2 of those and builds that have 1, 0 and
  // 1 warnings, the builds get [^3], nothing and [^4].
  std::size_t next = machineNotes + 1;
  for (const BuildResult& build : result.builds) {
    const std::size_t notes = BuildWarnings(result, build).size();
    // Build numbers start at 1 and names at index 0, so each row.no must lie between 1 and the
    // number of engines.
    text += "| " + MarkdownPlain(names[static_cast<std::size_t>(build.row.no - 1)]) +
            (build.row.no == 1 ? " (control)" : "") + Notes(next, notes) + " | " +
            FormatDecimal(build.row.average, 0, format) + " | " +
            std::to_string(build.runs.size()) + " |\n";
    // Moves on by this build's own count, even when it is 0, so that the next build starts at its
    // first footnote.
    next += notes;
  }
  return text + "\n";
}

// The verdicts' table and the target's line; what is missing for a verdict when there is
// none.
std::string VerdictTable(const RunResult& result, Confidence confidence, bool allPairs,
                         const std::vector<std::string>& names, const FormatSettings& format) {
  const std::vector<PairVerdict> verdicts = Verdicts(result, confidence, allPairs);
  // Too few rounds leave no verdict, and the number needed is then given in place of an empty
  // table. The target's line is left out as well.
  if (verdicts.empty())
    return "No verdict: it needs " + std::to_string(RoundsForVerdict(result.settings)) +
           " rounds.\n";
  std::string text = "| Build | Against | Speedup | Interval (" + LevelText(confidence, format) +
                     ") | Outcome | Rounds |\n|---|---|--:|---|---|--:|\n";
  for (const PairVerdict& v : verdicts) {
    const PairedSpeedup& p = v.verdict.paired;
    // The sign stays on the speedup here, unlike in the verdict sentences, because the outcome has
    // a column of its own.
    text += "| " + MarkdownPlain(names[static_cast<std::size_t>(v.build - 1)]) + " | " +
            MarkdownPlain(names[static_cast<std::size_t>(v.against - 1)]) +
            (v.against == 1 ? " (control)" : "") + " | " + PercentText(p.speedupPct, format) +
            " | " + IntervalText(p.lowPct, p.highPct, format) + " | " +
            OutcomeText(v.verdict.outcome) + " | " + std::to_string(p.rounds) + " |\n";
  }
  if (const std::string target = TargetPrecisionText(result, confidence, allPairs, format);
      !target.empty())
    text += "\n" + MarkdownPlain(target) + "\n";
  return text;
}

}  // namespace

std::string VerdictMarkdown(const RunResult& result, Confidence confidence, bool allPairs,
                            const MachineSnapshot& machine, const std::string& version,
                            const FormatSettings& format) {
  const std::vector<std::string> names = DisplayNames(result.settings.engines);
  const int comparisons = ComparisonsOf(result, allPairs);
  const bool fixed = MethodOf(result) == IntervalMethod::kFixed;
  // The machine's warnings come first and are its footnotes; each build's follow.
  const std::vector<std::string> warnings = SummarizeNoise(result, format).warnings;
  // Counts the builds' warnings again, because the list from SummarizeNoise does not mark where
  // the machine's end.
  std::size_t buildNotes = 0;
  for (const BuildResult& build : result.builds) buildNotes += BuildWarnings(result, build).size();
  // With 5 warnings of which 2 are the builds', the first 3 are the machine's and are referred to
  // in the introductory line. Both numbers are unsigned: if SummarizeNoise left out a build's
  // warning, this could wrap round to a huge count.
  const std::size_t machineNotes = warnings.size() - buildNotes;
  std::string text =
      "Korrimet " + MarkdownPlain(version) + " on " + MarkdownPlain(machine.processor) + ", " +
      MarkdownPlain(machine.os) + (machine.inVm ? " (virtual machine)" : "") +
      Notes(1, machineNotes) + ": " + MarkdownCode(result.settings.commandLine) + ", " +
      std::to_string(result.rounds) + " rounds, paired by round, " +
      (fixed ? "fixed, " : "anytime-valid, ") + LevelText(confidence, format) + " two-sided" +
      (comparisons > 1 ? " for all " + std::to_string(comparisons) + " comparisons together" : "") +
      ".\n\n" + RunAccount(result, names, format, machineNotes) +
      VerdictTable(result, confidence, allPairs, names, format);
  // The blank line ends the table or paragraph above, so that the footnotes are not read as part
  // of it.
  if (!warnings.empty()) text += "\n";
  // Footnote i + 1 is warnings[i], the numbering that Notes assumes; reordering or filtering the
  // list here would send references to the wrong text.
  for (std::size_t i = 0; i < warnings.size(); ++i)
    text += "[^" + std::to_string(i + 1) + "]: " + MarkdownPlain(warnings[i]) + "\n";
  return text;
}

}  // namespace korrimet
