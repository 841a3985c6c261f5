#pragma once

// The headless runner's stand-in for the window: it keeps the results table and the run's
// fields, and shows progress and messages on the error stream.
#include <ostream>
#include <vector>

#include "run/run_view.h"

namespace korrimet {

class CliView : public RunView {
 public:
  // live: the error stream is a terminal, so progress is one line rewritten in place.
  CliView(std::ostream& err, bool live, int builds, int tests);

  std::atomic<bool>& Done() override { return done_; }
  void SetTimeCaption(const std::string& caption) override;
  void SetBuildLabel(const std::string& caption) override;
  void SetBuildProgress(int position) override;
  void SetBuildProgressMax(int maximum) override;
  void SetTestsProgress(int position) override;
  void AppendRow(const BuildRow& row) override;
  void UpdateRow(std::int32_t no, const RowUpdate& values, bool verify) override;
  void RecordReading(int build, int test, std::int64_t value) override;
  bool RunLengthOK() const override { return runLengthOK_; }
  void SetRunLengthOK(bool ok) override { runLengthOK_ = ok; }
  void SetOmnibusFValue(Extended f) override { omnibusF_ = f; }
  void ConfidenceRGClick() override { complete_ = true; }
  void ShowMessage(const std::string& text) override;

  // Ends the live progress line.
  void FinishProgress();

  ResultsTable& Table() { return table_; }
  const std::vector<std::vector<std::int64_t>>& Readings() const { return readings_; }
  bool Complete() const { return complete_; }
  Extended OmnibusFValue() const { return omnibusF_; }

 private:
  void ShowProgress(bool runEnded);

  std::ostream& err_;
  bool live_;
  int builds_, tests_;
  std::atomic<bool> done_{true};
  ResultsTable table_;
  std::vector<std::vector<std::int64_t>> readings_;
  bool runLengthOK_ = true;
  Extended omnibusF_ = 0;
  bool complete_ = false;

  std::string label_ = "Builds Progress";
  std::string time_ = "0.0 secs";
  int buildPosition_ = 0, buildMax_ = 0, testsPosition_ = 0, warmupRuns_ = 0;
  bool lineOpen_ = false;
};

}  // namespace korrimet
