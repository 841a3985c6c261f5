#include "report/speedup_report.h"

#include "report/text_pad.h"
#include "run/number_format.h"
#include "stats/anova.h"

namespace korrimet {
namespace {

std::string Grouped(Extended value, int decimals, const FormatSettings& format) {
  const char* pattern = decimals == 1 ? "#,##0.0" : "#,##0.000";
  return FormatNumber(pattern, static_cast<double>(value), format);
}

std::string ConfidenceText(int index) {
  switch (index) {
    case 0:
      return "99.5%";
    case 1:
      return "99%  ";
    case 2:
      return "95%  ";
    default:
      return "     ";
  }
}

PairLine Compare(const BuildRow& first, const BuildRow& second, const ReportSettings& settings,
                 const MachineFacts& facts) {
  PairLine line;
  line.stats = ComparePair(first.average, first.stdDev, second.average, second.stdDev,
                           settings.runsCompleted, ValueLookup(settings.confidenceIndex));
  const bool firstFaster = second.average < first.average;
  const BuildRow& faster = firstFaster ? first : second;
  const BuildRow& slower = firstFaster ? second : first;
  line.faster = faster.no;
  line.slower = slower.no;
  line.fasterNPS = faster.average;
  line.slowerNPS = slower.average;
  line.speedupPct = SpeedupPct(line.fasterNPS, line.slowerNPS);
  line.speedupCI = SpeedupConfidence(line.fasterNPS, line.slowerNPS, line.stats);
  line.resultValid = ResultValid(
      line.stats.ConfOk, [&] { return facts.IsSafeMode(); }, [&] { return facts.IsRunningInVM(); },
      settings.runsCompleted, settings.runLengthOK, settings.anovaPassed);
  return line;
}

}  // namespace

std::vector<PairLine> ComparePairs(const std::vector<const BuildRow*>& rows,
                                   const ReportSettings& settings, const MachineFacts& facts,
                                   bool allPairs) {
  std::vector<PairLine> pairs;
  const std::size_t firsts = allPairs ? rows.size() : std::min<std::size_t>(rows.size(), 1);
  for (std::size_t i = 0; i < firsts; ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      pairs.push_back(Compare(*rows[i], *rows[j], settings, facts));
  return pairs;
}

std::string BuildStr(const PairLine& pair, const FormatSettings& format) {
  // A pair without a t test (both deviations 0) or without a speedup (a slower average of 0)
  // says so in the columns that have no value.
  const std::string speedup = pair.speedupPct ? Grouped(*pair.speedupPct, 3, format) : "n/a";
  const std::string conf = pair.stats.defined ? BoolText(pair.stats.ConfOk) : "n/a";
  const std::string valid = pair.stats.defined ? BoolText(pair.resultValid) : "n/a";
  return PadRightSpaces(std::to_string(pair.faster), 2) + " (" +
         PadRightSpaces(Grouped(pair.fasterNPS, 1, format), 14) + ") ---> " +
         PadRightSpaces(std::to_string(pair.slower), 2) + " (" +
         PadRightSpaces(Grouped(pair.slowerNPS, 1, format), 14) + ") ---> " +
         PadLeft(speedup, ' ', 6) + "%  " + PadRight(Grouped(pair.stats.Sp, 1, format), ' ', 9) +
         "    " + conf + "       " + valid;
}

std::vector<std::string> SpeedupReportLines(ResultsTable& table, const ReportSettings& settings,
                                            const MachineFacts& facts, bool allPairs,
                                            const FormatSettings& format,
                                            std::vector<PairLine>* pairsOut) {
  table.TitleClick(NoField);
  table.ActivateIndex("ANoIdx");
  table.MoveFirst();

  std::vector<std::string> lines;
  lines.push_back("Korrimet: " + settings.version);
  lines.push_back(facts.GetOSDescription());
  lines.push_back(facts.GetProcessorName());
  lines.push_back(std::string("SafeMode: ") + BoolText(facts.IsSafeMode()));
  lines.push_back(std::string("Running In VM: ") + BoolText(facts.IsRunningInVM()));
  lines.push_back(facts.IsRunningInVM() ? "HyperThreading Enabled: N/A"
                                        : std::string("HyperThreading Enabled: ") +
                                              BoolText(facts.HyperThreadingEnabled()));
  lines.push_back(std::string("CPU Warmup: ") + BoolText(settings.cpuWarmUp));
  lines.push_back("Command Line: " + settings.commandLineUsed);
  lines.push_back("Tests per Build: " + std::to_string(settings.runsCompleted));
  lines.push_back(std::string("ANOVA: ") + (settings.buildsTested < 3 ? "n/a"
                                            : settings.anovaPassed    ? "Passed"
                                                                      : "Failed"));
  lines.emplace_back();
  lines.push_back("                Engine# (NPS)                     Speedup     Sp     Conf. " +
                  ConfidenceText(settings.confidenceIndex) + "  S.S.");

  const std::vector<PairLine> pairs = ComparePairs(table.Rows(), settings, facts, allPairs);
  for (const PairLine& pair : pairs) lines.push_back(BuildStr(pair, format));
  if (pairsOut) *pairsOut = pairs;
  if (allPairs) table.MoveLast();
  return lines;
}

std::string JoinReportLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace korrimet
