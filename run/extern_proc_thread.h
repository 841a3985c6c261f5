#pragma once

// The worker of one test run: an optional warm-up, then every build once per test round,
// in list order (or all of a round at once), each run through the shell. It fills one
// RunResult; every visible change reaches the user-interface thread as a hand-off to the
// RunView, and RunEnded comes last.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "run/build_stats.h"
#include "run/engine_output.h"
#include "run/failed_run.h"
#include "run/hand_off.h"
#include "run/machine_load.h"
#include "run/run_recorder.h"
#include "run/run_result.h"
#include "run/run_settings.h"
#include "run/run_view.h"
#include "run/stop_watch.h"
#include "run/system_files.h"
#include "text/format_settings.h"

namespace korrimet {

// What the worker needs of its surroundings.
struct RunHost {
  HandOff& handOff;
  RunView& view;
  FormatSettings format = FormatSettings::FromEnvironment();
  TickSource clock = TickSource::Steady();
  SystemFiles system = SystemFiles();  // where the machine's load and noise facts are read
  RunRecorder* recorder = nullptr;     // keeps each finished engine run, if given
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

  // Goes on from the whole rounds of an earlier part of this run, kept with its parts, its
  // start and its time: the round under way at the break runs again whole, after the
  // warm-up when the run has one. Before Start.
  void Continue(const RunResult& earlier);
  // The engines' identities, taken by the caller just before (a journal's start takes them),
  // so that no engine is hashed twice: an engine of 50 MB costs some 30 ms. Before Start.
  void Identified(std::vector<std::optional<FileIdentity>> identities);
  void Start();
  // Asks the worker to stop. A running engine is never cut short; with keepRunning its
  // reading still counts, otherwise nothing of it is used.
  void RequestStop(bool keepRunning = false);
  // Stops the worker and ends the running engines, with all they started, at once.
  void KillEngine();
  bool StopRequested() const { return stop_->Requested(); }
  bool Finished() const { return finished_.load(); }
  void Wait();

  // The run's result, whole once the worker has finished; RunEnded passes the same.
  const RunResult& Result() const { return result_; }

 private:
  // One engine run as the test loop takes it.
  struct Measurement {
    bool usable = false;  // it gave what the run needs
    std::int64_t value = 0;
    std::int64_t signature = 0;  // 0 when the output has none
    EngineOutcome outcome;
    std::optional<int> cpu;  // the one CPU it was kept to
  };

  // Gives the runs of the load span that ends now their share of the machine.
  void EndLoadSpan();

  void Body();
  void StartExternalProcess();
  // False when a build's first warm-up run gave too little: the run ended there.
  bool WarmupCPU();
  bool RunEngine(const std::string& engineCommand, std::int64_t& perfValue, std::int64_t& sigValue,
                 EngineOutcome& outcome);
  // Runs build b, or every build of a round at once on CPUs of their own; RunBuild leaves
  // out the machine's load, which the two take over different spans.
  Measurement RunBuild(int b);
  Measurement Measure(int b);
  // All builds of round (from 1) side by side, each on its CPU of the round.
  std::vector<Measurement> MeasureRound(int round);
  // Records a measurement and shows it; false when the run ended here.
  bool Take(std::vector<BuildStats>& stats, int b, int t, const Measurement& m);
  // Ends the run on a measurement that gave too little (test 0: in the warm-up).
  void Fail(int b, int t, const Measurement& m);
  void Record(BuildStats& stats, int b, int t, const Measurement& m);
  void Keep(BuildStats& stats, int b, const EngineRun& run);
  // The earlier part's rounds taken again into the statistics; returns how many.
  int Replay(std::vector<BuildStats>& stats);
  // False when the recorder could not keep build b's latest run: the run ended here.
  bool Recorded(int b);
  bool PerRunDisplay(int b, int t);
  bool PrecisionReached() const;
  // Where the tests stand, on the worker's thread: measured the build whose run just ended
  // (0: none), testsDone the rounds finished.
  RunProgress Progress(int measured, int testsDone);
  void Report(const RunProgress& progress);  // queued
  void EndEarly(RunEnding ending);
  void Finish(RunEnding ending);
  int Builds() const { return static_cast<int>(result_.settings.engines.size()); }

  RunHost host_;
  OutputTokens tokens_;
  TStopWatch stopwatch_;
  RunResult result_;
  RunReadings readings_;
  bool testsBegun_ = false;           // the stopwatch times the tests, no longer the warm-up
  LoadSpan loadSpan_;                 // of the tests' runs, from the tests' start
  std::vector<BuildResult> earlier_;  // the runs of an earlier part (see Continue)
  int earlierRounds_ = 0;
  double earlierSeconds_ = 0;

  std::shared_ptr<StopSignal> stop_ = std::make_shared<StopSignal>();
  std::atomic<bool> keepRunning_{false};
  std::atomic<bool> killed_{false};
  RunningCommand running_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace korrimet
