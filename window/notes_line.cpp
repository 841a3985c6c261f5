/*
 * Builds the notes line and its tooltip side by side from the run's verdicts and noise warnings.
 * The line gets short parts with separators, the tooltip full paragraphs. The stopped text comes
 * first in both, then verdicts, then warnings.
 */
#include "window/notes_line.h"

#include "report/noise_report.h"
#include "report/verdict_text.h"

namespace korrimet {
namespace {

// "Stopped at round 7 of 30" for a run that was stopped; empty for any other.
std::string StoppedText(const RunResult& result) {
  if (result.ending != RunEnding::kStopped) return "";
  return "Stopped at round " + std::to_string(result.RoundReached()) + " of " +
         std::to_string(result.settings.tests);
}

// The tooltip's paragraphs, a blank line between them.
void AddParagraph(std::string& tip, const std::string& paragraph) {
  if (paragraph.empty()) return;
  tip += (tip.empty() ? "" : "\n\n") + paragraph;
}

}  // namespace

NotesLine NotesOf(const RunResult& result, Confidence confidence, const FormatSettings& format) {
  const std::vector<VerdictLine> verdicts = VerdictLines(result, confidence, false, format);
  const std::vector<std::string> warnings = SummarizeNoise(result, format).warnings;
  NotesLine notes;
  notes.stopped = StoppedText(result);
  // Goes into the tooltip before the line's separator is appended to the same string.
  AddParagraph(notes.tip, notes.stopped);
  // A stopped run with nothing else to tell keeps its text without separator or hint.
  if (verdicts.empty() && warnings.empty()) return notes;
  if (!notes.stopped.empty()) notes.stopped += "  |  ";
  std::string verdictTip =
      verdicts.empty() ? "" : VerdictHeading(result, confidence, false, format);
  for (const VerdictLine& v : verdicts) {
    notes.verdicts.push_back({v.text, v.outcome});
    verdictTip += "\n" + v.text;
  }
  AddParagraph(notes.tip, verdictTip);
  // With verdicts and one warning, rest becomes "  |  1 warning  (more in the tooltip)"; without
  // verdicts the separator is left out.
  if (!warnings.empty())
    notes.rest = (verdicts.empty() ? "" : "  |  ") + std::to_string(warnings.size()) + " warning" +
                 (warnings.size() == 1 ? "" : "s");
  notes.rest += "  (more in the tooltip)";
  std::string warningTip = warnings.empty() ? "" : "Warnings:";
  for (const auto& w : warnings) warningTip += "\n- " + w;
  AddParagraph(notes.tip, warningTip);
  return notes;
}

}  // namespace korrimet
