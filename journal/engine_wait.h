#pragma once

// The engine that a run left running when it was killed: a continued run waits until it
// has ended, so that two engines never run at once.
#include <cstdint>

namespace korrimet {

// Whether the run that processId started (on POSIX its process group) still runs.
bool EngineStillRuns(std::int64_t processId);
// Returns once it has ended.
void WaitForEngine(std::int64_t processId);

}  // namespace korrimet
