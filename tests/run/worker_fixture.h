#pragma once

// Drives one worker to its end with the test's thread as the user-interface thread, and
// records what the worker told its view.
#include <memory>
#include <string>
#include <vector>

#include "run/extern_proc_thread.h"
#include "support/hand_off_queue.h"

namespace korrimet::test {

class RecordingView : public RunView {
 public:
  // Logs "warmup STEP/STEPS" or "tests DONE build STEP/STEPS" with the runs so far.
  void Progress(const RunProgress& p) override;
  void BuildMeasured(const RunResult& result, int build, int test) override {
    Log((test == 1 ? "append " : "update ") + std::to_string(build));
    rows = result.builds.size();
  }
  void ShowMessage(const std::string& text, const std::string& details) override {
    Log("message " + text);
    this->details = details;
  }
  void TestsComplete(const RunResult&) override { Log("final"); }
  void RunEnded(const RunResult&) override {
    Log("complete");
    ended = true;
  }

  bool Logged(const std::string& entry) const;
  int Count(const std::string& prefix) const;
  void Log(const std::string& entry) { log.push_back(entry); }

  std::vector<std::string> log;
  std::string time;     // the last elapsed caption
  std::string details;  // of the last message
  std::size_t rows = 0;
  bool ended = false;
};

// Settings for a test run of the given engines: three tests, no warm-up, no command line.
RunSettings TestSettings(std::vector<std::string> engines);

class WorkerRun {
 public:
  explicit WorkerRun(RunSettings settings, TickSource clock = TickSource::Steady());
  void Start() { worker->Start(); }
  // Carries out hand-offs until the worker has ended.
  void RunToEnd();

  const RunResult& Result() const { return worker->Result(); }
  // The statistics of build no.
  const BuildRow& Row(int no) const { return Result().builds.at(no - 1).row; }

  HandOffQueue queue;
  RecordingView view;
  std::unique_ptr<TExternProcThread> worker;
};

// Starts a run and carries it out to its end.
std::unique_ptr<WorkerRun> RunWorker(RunSettings settings, TickSource clock = TickSource::Steady());

}  // namespace korrimet::test
