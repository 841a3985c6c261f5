#pragma once

// The speedup report: twelve header lines about the machine and the run, then one line per
// compared pair of builds, faster build first.
#include <optional>
#include <string>
#include <vector>

#include "report/machine_facts.h"
#include "run/format_settings.h"
#include "run/results_table.h"
#include "stats/pair_stats.h"

namespace korrimet {

// The snapshot of the latest run and the window's choices that the report reads.
struct ReportSettings {
  std::string version;  // of the running executable
  bool cpuWarmUp = true;
  std::string commandLineUsed;
  int runsCompleted = 0;  // tests per build requested
  int buildsTested = 0;
  bool anovaPassed = false;
  bool runLengthOK = true;
  int confidenceIndex = 1;  // 0 "99.5%", 1 "99%", 2 "95%"
};

struct PairLine {
  int faster = 0, slower = 0;  // build numbers
  Extended fasterNPS = 0, slowerNPS = 0;
  PairStats stats;
  std::optional<Extended> speedupPct;
  std::optional<SpeedupInterval> speedupCI;
  bool resultValid = false;
};

// The pairs of the report: the control build against every other build, or with allPairs
// every pair i < j, from rows in ascending build number.
std::vector<PairLine> ComparePairs(const std::vector<const BuildRow*>& rows,
                                   const ReportSettings& settings, const MachineFacts& facts,
                                   bool allPairs);

std::string BuildStr(const PairLine& pair, const FormatSettings& format);

// Puts the table into ascending build number, as a click on the "No" title followed by the
// index "ANoIdx" does, and builds the report's lines; pairsOut, when given, gets the pairs
// behind them.
std::vector<std::string> SpeedupReportLines(ResultsTable& table, const ReportSettings& settings,
                                            const MachineFacts& facts, bool allPairs,
                                            const FormatSettings& format,
                                            std::vector<PairLine>* pairsOut = nullptr);

// Every line followed by CR LF, as the clipboard gets it.
std::string JoinReportLines(const std::vector<std::string>& lines);

}  // namespace korrimet
