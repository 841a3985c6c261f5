#pragma once

// Everything about one run as a JSON document, for scripts. Numbers keep full double
// precision; values that do not exist are null.
#include <cstdint>
#include <string>
#include <vector>

#include "report/machine_facts.h"
#include "report/speedup_report.h"
#include "run/results_table.h"
#include "stats/anova.h"

namespace korrimet {

struct RunRecord {
  std::string version;
  std::string command;
  int testsPerBuild = 0;
  std::string perfToken, sigToken;
  bool warmup = true, verify = false;
  int confidenceIndex = 1;
  bool complete = false;
  double elapsedSeconds = 0;
  Extended omnibusF = 0;
  AnovaVerdict verdict;
  std::vector<const BuildRow*> rows;                // in build order
  std::vector<std::vector<std::int64_t>> readings;  // per build, in test order
  std::vector<PairLine> pairs;                      // in the report's order
};

std::string RunJson(const RunRecord& run, const MachineFacts& facts);

}  // namespace korrimet
