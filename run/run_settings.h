#pragma once

// What one test run is given: the engines, the benchmark command, the two tokens, the tests
// per build and the two options. The window, its settings file and the runner share these
// defaults and limits.
#include <string>
#include <vector>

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
};

}  // namespace korrimet
