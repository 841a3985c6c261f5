#include "report/verdict_markdown.h"

#include "report/markdown_text.h"
#include "report/speedup_text.h"
#include "report/verdict_text.h"
#include "run/compared_pairs.h"
#include "text/display_names.h"

namespace korrimet {

std::string VerdictMarkdown(const RunResult& result, Confidence confidence, bool allPairs,
                            const MachineSnapshot& machine, const std::string& version,
                            const FormatSettings& format) {
  const std::vector<std::string> names = DisplayNames(result.settings.engines);
  const std::string level = LevelText(confidence, format);
  const int comparisons = ComparisonsOf(result, allPairs);
  const bool fixed = MethodOf(result) == IntervalMethod::kFixed;
  std::string text =
      "Korrimet " + MarkdownPlain(version) + " on " + MarkdownPlain(machine.processor) + ", " +
      MarkdownPlain(machine.os) + (machine.inVm ? " (virtual machine)" : "") + ": " +
      MarkdownCode(result.settings.commandLine) + ", " + std::to_string(result.rounds) +
      " rounds, paired by round, " + (fixed ? "fixed, " : "anytime-valid, ") + level +
      " two-sided" +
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

}  // namespace korrimet
