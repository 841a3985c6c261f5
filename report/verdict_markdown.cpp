/*
 * Turns a run into a Markdown report: a paragraph with the machine, the command and the method,
 * then a table row per verdict, then the target's line where there is one. Display names, machine
 * facts and the version pass through Plain, and the command line through Code, before they join
 * the markup. The comparison count, the level and the verdicts come from the same result,
 * confidence and allPairs, so the paragraph and the rows describe the same set of pairs.
 */
#include "report/verdict_markdown.h"

#include <algorithm>

#include "report/speedup_text.h"
#include "report/verdict_text.h"
#include "run/compared_pairs.h"
#include "text/control_escapes.h"
#include "text/display_names.h"

namespace korrimet {
namespace {

// Text that Markdown shows as it stands: its control characters and markup characters
// escaped.
std::string Plain(const std::string& text) {
  std::string plain;
  for (char c : EscapeControls(text)) {
    // The backslash is in the set too, or one in the text would undo the escape after it. An
    // unescaped pipe would end the table cell.
    if (std::string_view("\\`*_[]<>|~").find(c) != std::string_view::npos) plain += '\\';
    plain += c;
  }
  return plain;
}

// A code span that holds any text, its control characters escaped: a run of backticks
// longer than any inside it.
std::string Code(const std::string& raw) {
  const std::string text = EscapeControls(raw);
  // For text with runs of one and two backticks longest ends at 2, so the fence is three.
  std::size_t longest = 0, run = 0;
  for (char c : text) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  const std::string fence(longest + 1, '`');
  // The spaces keep a backtick at either end of the text from joining the fence; Markdown drops
  // them when it shows the span.
  const std::string pad = longest > 0 ? " " : "";
  return fence + pad + text + pad + fence;
}

}  // namespace

std::string VerdictMarkdown(const RunResult& result, Confidence confidence, bool allPairs,
                            const MachineSnapshot& machine, const std::string& version,
                            const FormatSettings& format) {
  const std::vector<std::string> names = DisplayNames(result.settings.engines);
  const std::string level = LevelText(confidence, format);
  const int comparisons = ComparisonsOf(result, allPairs);
  const bool fixed = MethodOf(result) == IntervalMethod::kFixed;
  std::string text =
      "Korrimet " + Plain(version) + " on " + Plain(machine.processor) + ", " + Plain(machine.os) +
      (machine.inVm ? " (virtual machine)" : "") + ": " + Code(result.settings.commandLine) + ", " +
      std::to_string(result.rounds) + " rounds, paired by round, " +
      (fixed ? "fixed, " : "anytime-valid, ") + level + " two-sided" +
      (comparisons > 1 ? " for all " + std::to_string(comparisons) + " comparisons together" : "") +
      ".\n\n";
  const std::vector<PairVerdict> verdicts = Verdicts(result, confidence, allPairs);
  if (verdicts.empty())
    return text + "No verdict: it needs " + std::to_string(RoundsForVerdict(result.settings)) +
           " rounds.\n";
  text += "| Build | Against | Speedup | Interval (" + level +
          ") | Outcome | Rounds |\n|---|---|--:|---|---|--:|\n";
  for (const PairVerdict& v : verdicts) {
    const PairedSpeedup& p = v.verdict.paired;
    // Build numbers start at 1 and names at index 0.
    text += "| " + Plain(names[static_cast<std::size_t>(v.build - 1)]) + " | " +
            Plain(names[static_cast<std::size_t>(v.against - 1)]) +
            (v.against == 1 ? " (control)" : "") + " | " + PercentText(p.speedupPct, format) +
            " | " + IntervalText(p.lowPct, p.highPct, format) + " | " +
            OutcomeText(v.verdict.outcome) + " | " + std::to_string(p.rounds) + " |\n";
  }
  // The leading line break makes an empty line, which ends the table; without it the sentence
  // would become another row.
  if (const std::string target = TargetPrecisionText(result, confidence, allPairs, format);
      !target.empty())
    text += "\n" + Plain(target) + "\n";
  return text;
}

}  // namespace korrimet
