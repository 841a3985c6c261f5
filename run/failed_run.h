#pragma once

// What one engine run gave, and what the user is told when it gave too little.
#include <optional>
#include <string>

#include "run/command_output.h"
#include "run/engine_output.h"

namespace korrimet {

inline constexpr const char* kFailedRunMessage =
    "Failed to find performance data or signature in program output";

// A failed run shows this many of the engine's last output lines.
inline constexpr int kFailedRunOutputLines = 10;

struct EngineOutcome {
  ProcessEnd end;
  double wallSeconds = 0;
  std::optional<double> cpuSeconds{};
  TokensFound found;
  std::string lastLines;  // of a run that gave too little: its last kFailedRunOutputLines lines
};

// Which run a message is about: "build 2, test 3", or with test 0 "build 2, warm-up".
std::string RunPlace(int build, int test);

// The failed-run message, then on a second line the place and the cause, e.g.
// "build 2, test 3: the engine was killed by signal 11 (Segmentation fault)".
std::string FailedRunMessage(int build, int test, const EngineOutcome& outcome,
                             const OutputTokens& tokens);

}  // namespace korrimet
