/*
 * Asks about a process through a handle opened only to wait on it. An id that cannot be opened is
 * taken as ended.
 */
#include <windows.h>

#include "journal/engine_wait.h"

namespace korrimet {

bool EngineStillRuns(std::int64_t processId) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
  if (!process) return false;
  // A wait of no time runs out only while the process lives.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

void WaitForEngine(std::int64_t processId) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
  if (!process) return;
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
}

}  // namespace korrimet
