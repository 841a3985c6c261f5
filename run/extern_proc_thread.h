#pragma once

// The worker of one test run: an optional warm-up, then every build once per test round,
// in list order, each run through the shell. It fills one RunResult; every visible change
// reaches the user-interface thread as a hand-off to the RunView, and RunEnded comes last.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "run/build_stats.h"
#include "run/engine_output.h"
#include "run/failed_run.h"
#include "run/hand_off.h"
#include "run/run_result.h"
#include "run/run_settings.h"
#include "run/run_view.h"
#include "run/stop_watch.h"
#include "text/format_settings.h"

namespace korrimet {

// What the worker needs of its surroundings.
struct RunHost {
  HandOff& handOff;
  RunView& view;
  FormatSettings format = FormatSettings::FromEnvironment();
  TickSource clock = TickSource::Steady();
};

class TExternProcThread {
 public:
  static constexpr const char* kNegativeFMessage =
      "Error in Omnibus F calculation.  Result was negative.";

  // Created suspended: nothing runs before Start.
  TExternProcThread(RunHost host, RunSettings settings);
  // Waits for the body; a worker still running is asked to stop first.
  ~TExternProcThread();
  TExternProcThread(const TExternProcThread&) = delete;
  TExternProcThread& operator=(const TExternProcThread&) = delete;

  void Start();
  // Asks the worker to stop. A running engine is never cut short; with keepRunning its
  // reading still counts, otherwise nothing of it is used.
  void RequestStop(bool keepRunning = false);
  // Stops the worker and ends the running engine, with all it started, at once.
  void KillEngine();
  bool StopRequested() const { return stop_->Requested(); }
  bool Finished() const { return finished_.load(); }
  void Wait();

  // The run's result, whole once the worker has finished; RunEnded passes the same.
  const RunResult& Result() const { return result_; }

 private:
  void Body();
  void StartExternalProcess();
  void WarmupCPU();
  bool RunEngine(const std::string& engineCommand, std::int64_t& perfValue, std::int64_t& sigValue,
                 EngineOutcome& outcome);
  void Record(BuildStats& stats, int b, int t, std::int64_t x, std::int64_t sigValue,
              const EngineOutcome& outcome);
  bool PerRunDisplay(int b, int t);
  // Where the tests stand, on the worker's thread: the bar at build, testsDone finished.
  RunProgress Progress(int build, int testsDone);
  void Report(const RunProgress& progress);  // queued
  void EndEarly(RunEnding ending);

  RunHost host_;
  OutputTokens tokens_;
  TStopWatch stopwatch_;
  RunResult result_;
  RunReadings readings_;
  bool testsBegun_ = false;  // the stopwatch times the tests, no longer the warm-up

  std::shared_ptr<StopSignal> stop_ = std::make_shared<StopSignal>();
  std::atomic<bool> keepRunning_{false};
  std::atomic<bool> killed_{false};
  RunningCommand running_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace korrimet
