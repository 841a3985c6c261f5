/*
 * Turns a finished run into the text of the pair report. ReportRunOf condenses the run, with its
 * ANOVA verdict, into a ReportRun; ComparePairs makes a PairLine from it for each compared pair;
 * SpeedupReportLines lays out the header and hands each PairLine to BuildStr; JoinReportLines
 * makes one text of the lines. The first three take the confidence as an argument and need the
 * same one, or the verdict, the pair tests and the column heading would speak of different levels.
 */
#include "report/speedup_report.h"

#include "report/text_pad.h"
#include "run/compared_pairs.h"
#include "stats/anova.h"
#include "text/number_format.h"

namespace korrimet {
namespace {

// Only a count of 1 selects one decimal; other counts give three.
std::string Grouped(Extended value, int decimals, const FormatSettings& format) {
  const char* pattern = decimals == 1 ? "#,##0.0" : "#,##0.000";
  return FormatNumber(pattern, static_cast<double>(value), format);
}

PairLine Compare(const BuildRow& first, const BuildRow& second, const ReportRun& run,
                 Confidence confidence, const MachineSnapshot& machine) {
  PairLine line;
  // The test takes the builds in pair order, before the faster one is picked; the speedup and its
  // interval below take them as faster and slower.
  line.stats = ComparePair(first.average, first.stdDev, second.average, second.stdDev,
                           run.runsCompleted, LevelOf(confidence).alpha);
  // On equal averages the build with the higher number is named first.
  const bool firstFaster = second.average < first.average;
  const BuildRow& faster = firstFaster ? first : second;
  const BuildRow& slower = firstFaster ? second : first;
  line.faster = faster.no;
  line.slower = slower.no;
  line.fasterNPS = faster.average;
  line.slowerNPS = slower.average;
  line.speedupPct = SpeedupPct(line.fasterNPS, line.slowerNPS);
  line.speedupCI = SpeedupConfidence(line.fasterNPS, line.slowerNPS, line.stats);
  // The test's outcome is just one input here: the machine's state, the test count, the run length
  // and the ANOVA verdict go in too. That is why BuildStr shows confOk and resultValid in separate
  // columns.
  line.resultValid = ResultValid(line.stats.confOk, machine.safeMode, machine.inVm,
                                 run.runsCompleted, run.runLengthOK, run.anovaPassed);
  return line;
}

}  // namespace

ReportRun ReportRunOf(const RunResult& result, Confidence confidence, std::string version) {
  ReportRun run;
  run.version = std::move(version);
  run.rows = result.Rows();
  run.runsCompleted = result.TestsPerBuild();
  run.buildsTested = static_cast<int>(result.settings.engines.size());
  run.commandLineUsed = result.settings.commandLine;
  run.cpuWarmUp = result.settings.warmup;
  run.runLengthOK = result.runLengthOK;
  // Both counts are read back from run, so they must be set before this step.
  run.anovaPassed =
      EvaluateAnova(run.buildsTested, run.runsCompleted, result.omnibusF, confidence).passed;
  return run;
}

std::vector<PairLine> ComparePairs(const ReportRun& run, Confidence confidence, bool allPairs,
                                   const MachineSnapshot& machine) {
  const auto& rows = run.rows;
  std::vector<PairLine> pairs;
  // Build numbers start at 1 and indexes at 0, so the pair 1, 3 reads rows[0] and rows[2]. This
  // holds only while rows are in ascending build number without gaps.
  for (const BuildPair& pair : ComparedPairs(static_cast<int>(rows.size()), allPairs))
    pairs.push_back(Compare(rows[pair.first - 1], rows[pair.second - 1], run, confidence, machine));
  return pairs;
}

std::string BuildStr(const PairLine& pair, const FormatSettings& format) {
  // A pair without a t test (both deviations 0) or without a speedup (a slower average of 0)
  // says so in the columns that have no value.
  const std::string speedup = pair.speedupPct ? Grouped(*pair.speedupPct, 3, format) : "n/a";
  const std::string conf = pair.stats.defined ? BoolText(pair.stats.confOk) : "n/a";
  const std::string valid = pair.stats.defined ? BoolText(pair.resultValid) : "n/a";
  // The widths are minimums: "0.512" has five characters and gets one space in front, while a
  // longer number pushes the columns after it to the right. The gaps around conf count on "Yes",
  // "No " and "n/a" having three characters each.
  return PadRightSpaces(std::to_string(pair.faster), 2) + " (" +
         PadRightSpaces(Grouped(pair.fasterNPS, 1, format), 14) + ") ---> " +
         PadRightSpaces(std::to_string(pair.slower), 2) + " (" +
         PadRightSpaces(Grouped(pair.slowerNPS, 1, format), 14) + ") ---> " +
         PadLeft(speedup, ' ', 6) + "%  " + PadRight(Grouped(pair.stats.sp, 1, format), ' ', 9) +
         "    " + conf + "       " + valid;
}

std::vector<std::string> SpeedupReportLines(const ReportRun& run, Confidence confidence,
                                            const std::vector<PairLine>& pairs,
                                            const MachineSnapshot& machine,
                                            const FormatSettings& format) {
  std::vector<std::string> lines;
  lines.push_back("Korrimet: " + run.version);
  lines.push_back(machine.os);
  lines.push_back(machine.processor);
  lines.push_back(std::string("SafeMode: ") + BoolText(machine.safeMode));
  lines.push_back(std::string("Running In VM: ") + BoolText(machine.inVm));
  // An unset value prints as N/A, which keeps an unknown state apart from a known "No ".
  lines.push_back(machine.hyperThreading
                      ? std::string("HyperThreading Enabled: ") + BoolText(*machine.hyperThreading)
                      : "HyperThreading Enabled: N/A");
  lines.push_back(std::string("CPU Warmup: ") + BoolText(run.cpuWarmUp));
  lines.push_back("Command Line: " + run.commandLineUsed);
  lines.push_back("Tests per Build: " + std::to_string(run.runsCompleted));
  // Below three builds the line says n/a whatever anovaPassed holds; two builds have a single
  // pair, and its own line compares them.
  lines.push_back(std::string("ANOVA: ") + (run.buildsTested < 3 ? "n/a"
                                            : run.anovaPassed    ? "Passed"
                                                                 : "Failed"));
  lines.emplace_back();
  // The confidence text is always five characters wide: "99.5%", "99%  ", "95%  ".
  lines.push_back("                Engine# (NPS)                     Speedup     Sp     Conf. " +
                  PadRightSpaces(std::string(LevelOf(confidence).label), 5) + "  S.S.");
  for (const PairLine& pair : pairs) lines.push_back(BuildStr(pair, format));
  return lines;
}

std::string JoinReportLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace korrimet
