#include "cli/cli_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/terminal.h"
#include "report/noise_report.h"
#include "report/verdict_text.h"
#include "text/control_escapes.h"
#include "text/display_names.h"

namespace korrimet {
namespace {

constexpr int kBarWidth = 20;

// Round or test t of the run's tests: "3/30".
std::string Of(int t, int tests) {
  return std::to_string(std::min(t, tests)) + "/" + std::to_string(tests);
}

std::string WarmupPlace(const RunProgress& p) {
  return "warm-up " + std::to_string(p.step) + " of " + std::to_string(p.steps);
}

// Each line of text on a line of its own after indent, its control characters escaped: a
// message may hold an engine's output.
void PrintLines(std::ostream& out, const std::string& text, const char* indent) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    out << indent << EscapeControls(text.substr(start, end - start)) << '\n';
    start = end + 1;
  }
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

}  // namespace

std::string CliView::Build(int build, int builds) const {
  const std::string name =
      build >= 1 && build <= static_cast<int>(names_.size()) ? " " + names_[build - 1] : "";
  return "build " + std::to_string(build) + "/" + std::to_string(builds) + name;
}

// One line per engine run that ended: "test 3/30  build 2/3 stockfish  12.34 secs".
std::string CliView::Line(const RunProgress& p) const {
  if (p.phase == RunPhase::kWarmup) return WarmupPlace(p) + "  run " + std::to_string(p.runs);
  return "test " + Of(p.testsDone + 1, p.tests) + "  " + Build(p.measured, p.steps) + "  " +
         p.elapsed;
}

// "[#####-----] round 3/30  build 2/3 stockfish  12.34 secs  1:23 to go": the run under way
// and the time to go from the mean time of an engine run so far.
std::string CliView::Bar(const RunProgress& p) const {
  const bool warmup = p.phase == RunPhase::kWarmup;
  const int total = warmup ? p.steps : p.tests * p.steps;
  const int done = warmup ? p.step : p.runs;
  const int filled = total > 0 ? kBarWidth * std::min(done, total) / total : 0;
  std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] ";
  if (warmup) return line + WarmupPlace(p);
  if (p.runs >= total) return line + "round " + Of(p.tests, p.tests) + "  " + p.elapsed;
  const int builds = std::max(p.steps, 1);
  line += "round " + Of(p.runs / builds + 1, p.tests) + "  " +
          (p.next > 0 ? Build(p.next, p.steps) + "  " : "") + p.elapsed;
  if (p.runs > 0) line += "  " + Clock(p.seconds / p.runs * (total - p.runs)) + " to go";
  return line;
}

void CliView::Estimate(const RunProgress& p) {
  if (estimated_ || p.phase != RunPhase::kTests || p.testsDone < 1) return;
  estimated_ = true;
  const double whole = p.seconds / p.testsDone * p.tests;
  if (whole <= kLongRunSeconds || p.testsDone >= p.tests) return;
  FinishProgress();
  err_ << "This run will take about " << Clock(whole) << " (" << p.tests << " rounds of "
       << Clock(p.seconds / p.testsDone)
       << "). To shorten it, give a shorter benchmark command (-c) or fewer tests (-n).\n"
       << std::flush;
}

void CliView::Progress(const RunProgress& progress) {
  const bool runEnded = progress.runs > runs_;
  runs_ = progress.runs;
  Estimate(progress);
  const std::string verdict = verdict_.empty() ? "" : "  " + verdict_;
  if (live_) {
    // Cut to the terminal's width: a line that wraps cannot be rewritten in place.
    const std::string line =
        EscapeControls(Bar(progress) + verdict).substr(0, TerminalColumns() - 1);
    err_ << "\r\033[K" << line << std::flush;
    lineOpen_ = true;
  } else if (runEnded) {
    err_ << EscapeControls(Line(progress) + verdict) + '\n' << std::flush;  // one write
  }
}

void CliView::BuildMeasured(const RunResult& result, int build, int) {
  if (const std::string live = LiveVerdictText(result, confidence_, format_); !live.empty())
    verdict_ = live;
  WarnOfRepeatedToken(result, build);
}

// Each run was looked at as it came, so only the newest can bring the warning.
void CliView::WarnOfRepeatedToken(const RunResult& result, int build) {
  if (build < 1 || build >= static_cast<int>(tokenWarned_.size()) || tokenWarned_[build]) return;
  const auto newest = std::find_if(result.builds.begin(), result.builds.end(),
                                   [build](const BuildResult& b) { return b.row.no == build; });
  if (newest == result.builds.end() || newest->runs.empty() ||
      newest->runs.back().perfTokenLines < 2)
    return;
  const std::string warning = RepeatedTokenWarning(result, build);
  if (warning.empty()) return;
  tokenWarned_[build] = true;
  FinishProgress();
  err_ << "Warning: " << EscapeControls(warning) << '\n' << std::flush;
}

void CliView::ShowMessage(const std::string& text, const std::string& details) {
  FinishProgress();
  PrintLines(err_, text, "");
  if (!details.empty()) {
    err_ << "The engine's last output lines:\n";
    PrintLines(err_, details, "  ");
  }
  err_ << std::flush;
}

void CliView::FinishProgress() {
  if (lineOpen_) err_ << '\n' << std::flush;
  lineOpen_ = false;
}

}  // namespace korrimet
