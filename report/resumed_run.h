#pragma once

// What a run continued after a break says about it: where it was resumed, and what changed
// on the machine between its parts. The verdict's blocks are rounds and a break falls
// between rounds, so a break biases nothing; a machine that changed meanwhile can.
#include <string>
#include <vector>

#include "run/run_result.h"

namespace korrimet {

// The rounds each later part began at, in order; empty for a run made in one go.
std::vector<int> ResumedRounds(const RunResult& result);
// "resumed at round 13" (or "resumed at rounds 13 and 20"); empty for a run made in one go.
std::string ResumedText(const RunResult& result);
// One warning per later part, naming what differs from the first: another boot, the
// kernel, the processor, the governor, the load.
std::vector<std::string> ResumeWarnings(const RunResult& result);

}  // namespace korrimet
