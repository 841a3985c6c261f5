#include "cli/cli_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/terminal.h"
#include "report/verdict_text.h"
#include "text/display_names.h"

namespace korrimet {
namespace {

constexpr int kBarWidth = 20;

// "3/30  build 2/3  12.34 secs": the test under way, the build and the time so far.
std::string Place(const RunProgress& p) {
  return std::to_string(std::min(p.testsDone + 1, p.tests)) + "/" + std::to_string(p.tests) +
         "  build " + std::to_string(p.step) + "/" + std::to_string(p.steps) + "  " + p.elapsed;
}

std::string Line(const RunProgress& p) {
  if (p.phase == RunPhase::kWarmup)
    return "warm-up run " + std::to_string(p.runs) + "  Warmup " + std::to_string(p.step) + "/" +
           std::to_string(p.steps);
  return "test " + Place(p);
}

std::string Clock(double seconds) {
  const long s = std::lround(seconds);
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

// "[#####-----] round 3/30  build 2/3  12.34 secs  1:23 to go", the time to go from the
// mean time of an engine run so far.
std::string Bar(const RunProgress& p) {
  const bool warmup = p.phase == RunPhase::kWarmup;
  const int total = warmup ? p.steps : p.tests * p.steps;
  const int done = warmup ? p.step : p.runs;
  const int filled = total > 0 ? kBarWidth * std::min(done, total) / total : 0;
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] ";
  if (warmup) return line + "warm-up " + std::to_string(p.step) + "/" + std::to_string(p.steps);
  line += "round " + Place(p);
  if (p.runs > 0) line += "  " + Clock(p.seconds / p.runs * (total - p.runs)) + " to go";
  return line;
}

}  // namespace

void CliView::Progress(const RunProgress& progress) {
  const bool runEnded = progress.runs > runs_;
  runs_ = progress.runs;
  const std::string verdict = verdict_.empty() ? "" : "  " + verdict_;
  if (live_) {
    // Cut to the terminal's width: a line that wraps cannot be rewritten in place.
    const std::string line = (Bar(progress) + verdict).substr(0, TerminalColumns() - 1);
    err_ << "\r\033[K" << line << std::flush;
    lineOpen_ = true;
  } else if (runEnded) {
    err_ << Line(progress) + verdict << '\n' << std::flush;
  }
}

void CliView::BuildMeasured(const RunResult& result, int, int) {
  if (const auto first = VerdictOf(result, {1, 2}, confidence_))
    verdict_ = VerdictSentence(*first, DisplayNames(result.settings.engines));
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
