#pragma once

// Drives one worker to its end with the test's thread as the user-interface thread, and
// records what the hand-offs did to the window.
#include <memory>
#include <string>
#include <vector>

#include "run/extern_proc_thread.h"

namespace korrimet::test {

class RecordingView : public RunView {
 public:
  std::atomic<bool>& Done() override { return done; }
  void SetTimeCaption(const std::string& c) override { time = c; }
  void SetBuildLabel(const std::string& c) override { Log("label " + c); }
  void SetBuildProgress(int p) override { Log("build " + std::to_string(p)); }
  void SetBuildProgressMax(int m) override { Log("max " + std::to_string(m)); }
  void SetTestsProgress(int p) override { Log("tests " + std::to_string(p)); }
  void AppendRow(const BuildRow& row) override {
    table.Append(row);
    Log("append " + std::to_string(row.no));
  }
  void UpdateRow(std::int32_t no, const RowUpdate& v, bool verify) override {
    table.Update(no, v, verify);
    Log("update " + std::to_string(no));
  }
  bool RunLengthOK() const override { return runLengthOK; }
  void SetRunLengthOK(bool ok) override { runLengthOK = ok; }
  void SetOmnibusFValue(Extended f) override { omnibusF = f; }
  void ConfidenceRGClick() override { Log("final"); }
  void ShowMessage(const std::string& text) override { Log("message " + text); }

  bool Logged(const std::string& entry) const;
  int Count(const std::string& prefix) const;
  const BuildRow& Row(int no) const;

  void Log(const std::string& entry) { log.push_back(entry); }

  std::atomic<bool> done{true};
  ResultsTable table;
  bool runLengthOK = true;
  Extended omnibusF = -1;
  std::string time;
  std::vector<std::string> log;
};

struct WorkerSettings {
  std::vector<std::string> engines;
  std::string commandLine;
  int tests = 3;
  bool verify = false;
  bool warmup = false;
  std::string perfToken = "Nodes/second    :";
  std::string sigToken = "Nodes searched  :";
  TickSource clock = TickSource::Steady();
};

class WorkerRun {
 public:
  explicit WorkerRun(const WorkerSettings& settings);
  void Start() { worker->Start(); }
  // Carries out hand-offs until the completion handler has run.
  void RunToEnd();
  bool Failed() const { return worker->FatalException() != nullptr; }
  std::string ErrorText() const;

  HandOffQueue queue;
  RecordingView view;
  std::unique_ptr<TExternProcThread> worker;
  bool ended = false;
};

}  // namespace korrimet::test
