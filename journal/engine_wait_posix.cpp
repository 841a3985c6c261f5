#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "journal/engine_wait.h"

namespace korrimet {

// A run's process id leads its process group, which lives as long as any process of it.
bool EngineStillRuns(std::int64_t processId) {
  if (processId <= 1) return false;
  return ::kill(-static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

// Not our child, so nothing to wait on but the group's existence.
void WaitForEngine(std::int64_t processId) {
  while (EngineStillRuns(processId)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace korrimet
