#pragma once

// What one test run is given: the engines, the benchmark command, the two tokens, the tests
// per build and the two options. The window, its settings file and the runner share these
// defaults and limits.
#include <optional>
#include <string>
#include <vector>

#include "stats/confidence.h"

namespace korrimet {

// The order of the builds in each round. Balanced: over a cycle of rounds every build runs
// equally often in every place and follows every other build equally often, so that no
// build wins by its place. As listed: every round in list order, where a place's own speed
// cannot be told from the build's.
enum class BuildOrder { kBalanced, kList };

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
  BuildOrder order = BuildOrder::kBalanced;  // of the builds in a round, or of their CPUs
  // Stop after the round in which every compared pair's interval is at most this many
  // percent wide on either side, from round kMinPrecisionRounds on.
  std::optional<double> targetPrecisionPct;
  // Stop after the round in which every verdict is decided: faster, slower, or no
  // difference larger than clearMarginPct either way.
  bool untilClear = false;
  double clearMarginPct = 0.5;
  Confidence confidence = Confidence::k99;  // the level of those intervals
  bool allPairs = false;                    // every pair compared, not only the control's
  static constexpr int kMinPrecisionRounds = 5;
};

}  // namespace korrimet
