#include "cli/cli_view.h"

#include <algorithm>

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
  if (live_) {
    err_ << "\r\033[K" << Line(progress) << std::flush;
    lineOpen_ = true;
  } else if (runEnded) {
    err_ << Line(progress) << '\n' << std::flush;
  }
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
