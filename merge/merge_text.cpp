/*
 * Puts a merge into words, as plain lines in MergeLines and as Markdown in MergeMarkdown. Both go
 * the same way: a heading with the counts and how the builds were matched, the nodes with several
 * runs, then for each pair its headline, its machines and its answers. The helpers they share
 * write no markup, so a change to one shows in both forms.
 */
#include "merge/merge_text.h"

#include "merge/merge_answers.h"
#include "report/markdown_text.h"
#include "report/speedup_text.h"
#include "report/verdict_text.h"
#include "text/display_names.h"
#include "text/number_format.h"

namespace korrimet {
namespace {

// Adds an s for any count but one: "1 run", "0 runs", "2 runs". It fits only nouns with that
// plural.
std::string Count(std::size_t count, const char* one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

std::string Matched(BuildMatch by) {
  switch (by) {
    case BuildMatch::kSha256:
      return "builds matched by SHA-256";
    case BuildMatch::kName:
      return "builds matched by position, their names agreeing (their files differ between the "
             "runs)";
    case BuildMatch::kPosition:
      return "builds matched by position, as --by-position asks";
  }
  return "";
}

// Counts files, not machines: two machines with two files and one give 3 runs.
std::size_t Runs(const MergeResult& merge) {
  std::size_t runs = 0;
  for (const MergedMachine& m : merge.machines) runs += m.files.size();
  return runs;
}

std::string Files(const MergedMachine& m) {
  std::string files;
  for (const std::string& file : m.files) files += (files.empty() ? "" : ", ") + file;
  return files;
}

// "AMD EPYC 7763 on node n12 (a.json), balanced"
std::string MachineText(const MergedMachine& m) {
  // A missing processor is named as unknown, while a missing node is left out altogether.
  const std::string processor = m.processor.empty() ? "unknown processor" : m.processor;
  return processor + (m.node.empty() ? "" : " on node " + m.node) + " (" + Files(m) + "), " +
         m.design;
}

std::string Name(const MergeResult& merge, int build) {
  return DisplayNames(merge.engines)[static_cast<std::size_t>(build - 1)];
}

std::string Against(const MergeResult& merge, const MergedPair& p) {
  // Build 1 is the control, and is marked so here only where it is the one compared against.
  return Name(merge, p.pair.first) + (p.pair.first == 1 ? " (control)" : "");
}

// The headline: the pair's outcome on the machines measured.
std::string Headline(const MergeResult& merge, const MergedPair& p, const FormatSettings& format) {
  // The first answer of AnswersOf makes the headline and must have an interval. The interval is
  // copied, since the returned list is gone once this statement ends.
  const PercentInterval i = *AnswersOf(merge, p).front().interval;
  return OutcomeSentence(Name(merge, p.pair.second), Against(merge, p),
                         OutcomeOf(i.lowPct, i.highPct), i.speedupPct, i.lowPct, i.highPct,
                         format) +
         (merge.machines.size() == 1 ? " on this machine" : " on these machines");
}

std::string HowText(const MergedAnswer& a, const MergedPair& p, const FormatSettings& format) {
  // Callers come here only after testing a.interval; the pooled result is then read untested.
  std::string how = std::string(a.method) + ", t on " + std::to_string(a.pooled->df) + " df";
  // The spread between machines goes with the answer for machines like these.
  if (std::string(a.key) != "machines_like_these") return how;
  // The spread must exist for this answer. i2 is a fraction: 0.25 is shown as 25 percent.
  return how + ", tau^2 " + FormatSignificant(static_cast<double>(p.spread->tau2), 3, format) +
         ", I^2 " + FormatDecimal(static_cast<double>(p.spread->i2 * 100), 1, format) + "%";
}

std::string AnswerLine(const MergedAnswer& a, const MergedPair& p, const FormatSettings& format) {
  // Comes first because HowText reads the pooled result, which goes with an interval.
  if (!a.interval) return "  " + std::string(a.scope) + ": " + NeedsText(a);
  const PercentInterval& i = *a.interval;
  return "  " + std::string(a.scope) + " (" + HowText(a, p, format) +
         "): " + SpeedupText(i.speedupPct, i.lowPct, i.highPct, format);
}

std::vector<std::string> NodeLines(const MergeResult& merge) {
  std::vector<std::string> lines;
  for (const MergedMachine& m : merge.machines)
    if (m.files.size() > 1) lines.push_back(NodeLine(m));
  return lines;
}

}  // namespace

// Also the "text" of a node in the JSON document, so new wording changes both outputs.
std::string NodeLine(const MergedMachine& machine) {
  return Count(machine.files.size(), "run") + " on node " + machine.node +
         " counted as one machine";
}

std::vector<std::string> MergeLines(const MergeResult& merge, const FormatSettings& format) {
  std::vector<std::string> lines = {"Merged " + Count(Runs(merge), "run") + " on " +
                                    Count(merge.machines.size(), "machine") + " of \"" +
                                    merge.command + "\", " + Matched(merge.matchedBy) + " (" +
                                    MergeLevelText(merge, format) + "):"};
  for (const std::string& line : NodeLines(merge)) lines.push_back(line);
  for (const MergedPair& p : merge.pairs) {
    lines.push_back(Headline(merge, p, format));
    // m picks the same machine in both lists: numbers from p.machines, description from
    // merge.machines.
    for (std::size_t m = 0; m < p.machines.size(); ++m) {
      const PairedSpeedup& s = p.machines[m];
      lines.push_back("  " + MachineText(merge.machines[m]) + ": " +
                      SpeedupText(s.speedupPct, s.lowPct, s.highPct, format) + ", " +
                      Count(static_cast<std::size_t>(s.rounds), "round"));
    }
    for (const MergedAnswer& a : AnswersOf(merge, p)) lines.push_back(AnswerLine(a, p, format));
  }
  return lines;
}

std::string MergeMarkdown(const MergeResult& merge, const FormatSettings& format) {
  std::string text = "Korrimet merge of " + Count(Runs(merge), "run") + " on " +
                     Count(merge.machines.size(), "machine") + ": " + MarkdownCode(merge.command) +
                     ", " + Matched(merge.matchedBy) + ", " + MergeLevelText(merge, format) + ".\n";
  // The leading newline leaves an empty line, which makes each node line a paragraph of its own.
  for (const std::string& line : NodeLines(merge)) text += "\n" + MarkdownPlain(line) + ".\n";
  for (const MergedPair& p : merge.pairs) {
    text += "\n**" + MarkdownPlain(Headline(merge, p, format)) + "**\n\n";
    text += "| Machine | Speedup | Interval | Rounds |\n|---|--:|---|--:|\n";
    for (std::size_t m = 0; m < p.machines.size(); ++m) {
      const PairedSpeedup& s = p.machines[m];
      text += "| " + MarkdownPlain(MachineText(merge.machines[m])) + " | " +
              PercentText(s.speedupPct, format) + " | " +
              IntervalText(s.lowPct, s.highPct, format) + " | " + std::to_string(s.rounds) + " |\n";
    }
    // The empty line ends the machines' table; without it this header would be read as one more
    // row.
    text += "\n| Answer | Speedup | Interval | Method |\n|---|--:|---|---|\n";
    for (const MergedAnswer& a : AnswersOf(merge, p)) {
      text += "| " + std::string(a.scope) + " | ";
      // The row keeps its four cells here too: speedup and method stay empty, and what the answer
      // still needs goes under Interval.
      if (!a.interval) {
        text += " | " + NeedsText(a) + " | |\n";
        continue;
      }
      text += PercentText(a.interval->speedupPct, format) + " | " +
              IntervalText(a.interval->lowPct, a.interval->highPct, format) + " | " +
              MarkdownPlain(HowText(a, p, format)) + " |\n";
    }
  }
  return text;
}

}  // namespace korrimet
