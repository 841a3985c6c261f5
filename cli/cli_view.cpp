#include "cli/cli_view.h"

#include <algorithm>

namespace korrimet {

CliView::CliView(std::ostream& err, bool live, int builds, int tests)
    : err_(err), live_(live), builds_(builds), tests_(tests), buildMax_(builds) {}

void CliView::SetTimeCaption(const std::string& caption) {
  time_ = caption;
  ShowProgress(false);
}

void CliView::SetBuildLabel(const std::string& caption) {
  label_ = caption;
  ShowProgress(false);
}

void CliView::SetBuildProgress(int position) {
  buildPosition_ = position;
  // A warm-up run ends with its progress hand-off; a test run ends with its row.
  const bool warmupRunEnded = label_ == "Warmup" && position > 0;
  warmupRuns_ += warmupRunEnded;
  ShowProgress(warmupRunEnded);
}

void CliView::SetBuildProgressMax(int maximum) {
  buildMax_ = maximum;
}

void CliView::SetTestsProgress(int position) {
  testsPosition_ = position;
  ShowProgress(false);
}

void CliView::AppendRow(const BuildRow& row) {
  table_.Append(row);
  ShowProgress(true);
}

void CliView::UpdateRow(std::int32_t no, const RowUpdate& values, bool verify) {
  table_.Update(no, values, verify);
  ShowProgress(true);
}

void CliView::RecordReading(int build, int /*test*/, std::int64_t value) {
  if (readings_.size() < static_cast<std::size_t>(build)) readings_.resize(build);
  readings_[build - 1].push_back(value);
}

void CliView::ShowMessage(const std::string& text) {
  FinishProgress();
  err_ << text << '\n' << std::flush;
}

void CliView::FinishProgress() {
  if (lineOpen_) err_ << '\n' << std::flush;
  lineOpen_ = false;
}

void CliView::ShowProgress(bool runEnded) {
  if (!live_ && !runEnded) return;
  std::string line;
  if (label_ == "Warmup") {
    line = "warm-up run " + std::to_string(warmupRuns_) + "  " + label_ + " " +
           std::to_string(buildPosition_) + "/" + std::to_string(buildMax_);
  } else {
    const int test = std::min(testsPosition_ + 1, tests_);
    line = "test " + std::to_string(test) + "/" + std::to_string(tests_) + "  build " +
           std::to_string(buildPosition_) + "/" + std::to_string(builds_) + "  " + time_;
  }
  if (live_) {
    err_ << "\r\033[K" << line << std::flush;
    lineOpen_ = true;
  } else {
    err_ << line << '\n' << std::flush;
  }
}

}  // namespace korrimet
