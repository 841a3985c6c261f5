#pragma once

// The worker of one test run: an optional warm-up, then every build once per test round,
// in list order, each run through the shell. Every visible change reaches the
// user-interface thread as a hand-off; the completion handler runs there last.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "run/build_stats.h"
#include "run/engine_output.h"
#include "run/format_settings.h"
#include "run/hand_off.h"
#include "run/run_view.h"
#include "run/stop_watch.h"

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
  static constexpr const char* kFailedRunMessage =
      "Failed to find performance data or signature in program output";
  static constexpr const char* kNegativeFMessage =
      "Error in Omnibus F calculation.  Result was negative.";

  // Created suspended: nothing runs before Start.
  TExternProcThread(RunHost host, const std::vector<std::string>& engineLst,
                    std::string afCommandLine, std::string aPToken, std::string aSToken, int aTests,
                    bool aVerify, bool aWarmup);
  // Waits for the body; a worker still running is asked to stop first.
  ~TExternProcThread();
  TExternProcThread(const TExternProcThread&) = delete;
  TExternProcThread& operator=(const TExternProcThread&) = delete;

  // Runs on the user-interface thread after the body and every hand-off it issued.
  void SetOnTerminate(std::function<void(TExternProcThread&)> handler);
  void Start();
  // Asks the worker to stop. A running engine is never cut short.
  void Terminate();
  bool Terminated() const { return stop_->Requested(); }
  bool Finished() const { return finished_.load(); }
  void WaitFor();
  // The error that ended the body, if any.
  std::exception_ptr FatalException() const { return fatalException_; }

  // The duration of the tests in seconds, without the warm-up; read it once the body ended.
  double TestSeconds() { return static_cast<double>(MyStopWatch.ElapsedMiliseconds()) / 1000; }

 private:
  struct SharedState;

  void Body();
  void Execute();
  void StartExternalProcess();
  void WarmupCPU();
  bool RunEngine(const std::string& engineCommand, std::int64_t& perfValue, std::int64_t& sigValue);
  bool PerRunDisplay(const std::shared_ptr<SharedState>& state, int b, int t, std::int64_t x);
  void EndEarly();

  RunHost host_;
  std::vector<std::string> TestEngines;
  std::string FCommandLine;
  OutputTokens tokens_;  // PToken, SToken and Verify
  bool Warmup;
  int Builds_;
  int Tests_;
  TStopWatch MyStopWatch;

  std::shared_ptr<StopSignal> stop_ = std::make_shared<StopSignal>();
  std::function<void(TExternProcThread&)> onTerminate_;
  std::exception_ptr fatalException_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace korrimet
