#include "cli/cli_view.h"

#include <algorithm>

#include "report/paired_report.h"

namespace korrimet {
namespace {

std::string Line(const RunProgress& p) {
  if (p.phase == RunPhase::kWarmup)
    return "warm-up run " + std::to_string(p.runs) + "  Warmup " + std::to_string(p.step) + "/" +
           std::to_string(p.steps);
  const int test = std::min(p.testsDone + 1, p.tests);
  return "test " + std::to_string(test) + "/" + std::to_string(p.tests) + "  build " +
         std::to_string(p.step) + "/" + std::to_string(p.steps) + "  " + p.elapsed;
}

}  // namespace

void CliView::Progress(const RunProgress& progress) {
  const bool runEnded = progress.runs > runs_;
  runs_ = progress.runs;
  const std::string line = Line(progress) + (paired_.empty() ? "" : "  " + paired_);
  if (live_) {
    err_ << "\r\033[K" << line << std::flush;
    lineOpen_ = true;
  } else if (runEnded) {
    err_ << line << '\n' << std::flush;
  }
}

void CliView::BuildMeasured(const RunResult& result, int, int) {
  if (const auto control = PairedOf(result, {1, 2}, confidence_)) paired_ = PairedLine(*control);
}

void CliView::ShowMessage(const std::string& text) {
  FinishProgress();
  err_ << text << '\n' << std::flush;
}

void CliView::FinishProgress() {
  if (lineOpen_) err_ << '\n' << std::flush;
  lineOpen_ = false;
}

}  // namespace korrimet
