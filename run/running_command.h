#pragma once

// The commands that run now, so that another thread can end them and all they started at
// once. What a run's id is, and how it is ended, is the platform's: a process group on
// POSIX, a job object on Windows.
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

namespace korrimet {

class RunningCommand {
 public:
  // Ends each run with all it started, and any run registered from now on.
  void Kill();
  // Told the process id of each run as it is registered, on the thread that starts it.
  void OnStart(std::function<void(std::int64_t)> started) { started_ = std::move(started); }

 private:
  friend class RunningCommandScope;
  std::mutex mutex_;
  std::set<std::intptr_t> ids_;
  bool killed_ = false;
  std::function<void(std::int64_t)> started_;
};

// Registers one run with a RunningCommand, if given, for as long as it can be killed; a run
// registered after the kill is ended at once. processId is the run's first process, which
// another program can wait for.
class RunningCommandScope {
 public:
  RunningCommandScope(RunningCommand* running, std::intptr_t id, std::int64_t processId);
  ~RunningCommandScope();
  RunningCommandScope(const RunningCommandScope&) = delete;
  RunningCommandScope& operator=(const RunningCommandScope&) = delete;

 private:
  RunningCommand* running_;
  std::intptr_t id_;
};

// Ends the run id and all it started; the platform's command runner defines it.
void KillRun(std::intptr_t id);

}  // namespace korrimet
