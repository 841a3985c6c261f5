#pragma once

// What a run's noise facts and readings say about how far its numbers can be trusted: the
// facts summed up over the run, and a warning with its remedy for each that can distort a
// reading.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/run_result.h"
#include "text/format_settings.h"

namespace korrimet {

struct NoiseSummary {
  std::optional<std::string> governor;  // "performance", or "powersave (0-1), ondemand (2)"
  std::optional<bool> boost;
  std::optional<bool> smtActive;
  std::optional<double> loadAverage;           // as the run began
  std::optional<std::int64_t> throttleEvents;  // during the run
  std::optional<bool> onBattery;
  std::optional<std::int64_t> swapUsedBytes;  // as the run ended
  std::optional<double> otherCpuLoad;         // CPUs, averaged over the engine runs' time
  std::optional<double> stealPct;
  // The machine's first, then each build's (BuildWarnings) in the order of the builds.
  std::vector<std::string> warnings;
};

// The warnings' numbers with format's separators; FormatSettings{} for the JSON document.
NoiseSummary SummarizeNoise(const RunResult& result, const FormatSettings& format);

// "build 2 printed "Nodes/second    :" 3 times in one run: ...": the warning for build no
// (from 1) when one of its runs so far held the performance token on several lines, with the
// most of any run; empty otherwise.
std::string RepeatedTokenWarning(const RunResult& result, int no);

// The warnings about one build of result: its token on several lines, its outliers.
std::vector<std::string> BuildWarnings(const RunResult& result, const BuildResult& build);

// The tests (from 1) whose readings are outliers among their build's.
std::vector<int> OutlierTests(const BuildResult& build);

}  // namespace korrimet
