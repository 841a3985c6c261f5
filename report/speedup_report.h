#pragma once

// The speedup report: twelve header lines about the machine and the run, then one line per
// compared pair of builds, faster build first.
#include <optional>
#include <string>
#include <vector>

#include "machine/machine_facts.h"
#include "run/run_result.h"
#include "stats/confidence.h"
#include "stats/pair_stats.h"
#include "text/format_settings.h"

namespace korrimet {

// The run as the report reads it: the rows and the snapshots taken when the run started.
struct ReportRun {
  std::string version;         // of the running executable
  std::vector<BuildRow> rows;  // in ascending build number
  int runsCompleted = 0;       // tests per build requested
  int buildsTested = 0;
  std::string commandLineUsed;
  bool cpuWarmUp = true;
  bool runLengthOK = true;
  bool anovaPassed = false;
};

// A finished run's report input, its ANOVA verdict judged at confidence.
ReportRun ReportRunOf(const RunResult& result, Confidence confidence, std::string version);

struct PairLine {
  int faster = 0, slower = 0;  // build numbers
  Extended fasterNPS = 0, slowerNPS = 0;
  PairStats stats;
  std::optional<Extended> speedupPct;
  std::optional<SpeedupInterval> speedupCI;
  bool resultValid = false;
};

// The pairs of the report: the control build against every other build, or with allPairs
// every pair i < j, in that order.
std::vector<PairLine> ComparePairs(const ReportRun& run, Confidence confidence, bool allPairs,
                                   const MachineSnapshot& machine);

std::string BuildStr(const PairLine& pair, const FormatSettings& format);

// The report's lines: the header, then a line for each of pairs.
std::vector<std::string> SpeedupReportLines(const ReportRun& run, Confidence confidence,
                                            const std::vector<PairLine>& pairs,
                                            const MachineSnapshot& machine,
                                            const FormatSettings& format);

// Every line followed by CR LF, as the clipboard gets it.
std::string JoinReportLines(const std::vector<std::string>& lines);

}  // namespace korrimet
