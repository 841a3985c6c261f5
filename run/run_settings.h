#pragma once

// What one test run is given: the engines, the benchmark command, the two tokens, the tests
// per build and the two options. The window, its settings file and the runner share these
// defaults and limits.
#include <optional>
#include <string>
#include <vector>

#include "stats/confidence.h"

namespace korrimet {

struct RunSettings {
  static constexpr int kMinEngines = 1;
  static constexpr int kMaxEngines = 11;
  static constexpr int kMinTests = 1;
  static constexpr int kMaxTests = 1000;

  std::vector<std::string> engines;  // the first is the control build
  std::string commandLine = "bench 256 4 18 default depth";
  std::string perfToken = "Nodes/second    :";  // four blanks before the colon
  std::string sigToken = "Nodes searched  :";   // two blanks before the colon
  int tests = 30;                               // tests per build
  bool verify = false;                          // require the signature, unchanged
  bool warmup = true;

  // Beyond the desktop tool's run: where and how the engines run, and when to stop early.
  std::vector<int> cpus;    // pin the engines to these CPUs; empty: wherever the system likes
  bool concurrent = false;  // all builds of a round at once, each on a CPU of its own
  bool alternate = false;   // one after another: odd rounds in list order, even ones reversed
  // Stop after the round in which every compared pair's paired interval is at most this
  // many percent wide on either side, from round kMinPrecisionRounds on.
  std::optional<double> targetPrecisionPct;
  Confidence confidence = Confidence::k99;  // the level of those intervals
  bool allPairs = false;                    // every pair compared, not only the control's
  static constexpr int kMinPrecisionRounds = 5;
};

}  // namespace korrimet
