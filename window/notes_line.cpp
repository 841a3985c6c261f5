#include "window/notes_line.h"

#include "report/noise_report.h"
#include "report/verdict_text.h"

namespace korrimet {

NotesLine NotesOf(const RunResult& result, Confidence confidence, const FormatSettings& format) {
  const std::vector<VerdictLine> verdicts = VerdictLines(result, confidence, false, format);
  const std::vector<std::string> warnings = SummarizeNoise(result, format).warnings;
  NotesLine notes;
  if (verdicts.empty() && warnings.empty()) return notes;
  if (!verdicts.empty()) notes.tip = VerdictHeading(result, confidence, false, format) + "\n";
  for (const VerdictLine& v : verdicts) {
    notes.verdicts.push_back({v.text, v.outcome});
    notes.tip += v.text + "\n";
  }
  if (!warnings.empty())
    notes.rest = (verdicts.empty() ? "" : "  |  ") + std::to_string(warnings.size()) + " warning" +
                 (warnings.size() == 1 ? "" : "s");
  notes.rest += "  (more in the tooltip)";
  if (!warnings.empty()) notes.tip += std::string(notes.tip.empty() ? "" : "\n") + "Warnings:\n";
  for (const auto& w : warnings) notes.tip += "- " + w + "\n";
  while (!notes.tip.empty() && notes.tip.back() == '\n') notes.tip.pop_back();
  return notes;
}

}  // namespace korrimet
