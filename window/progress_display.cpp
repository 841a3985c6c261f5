/*
 * Turns progress reports into two bars and a time text. Restart sets the bars' lengths and the
 * start time; Show then overwrites the state and may append an estimate, and End restores the
 * caption. The start time matters only during the warm-up, when elapsed time comes from the clock
 * instead of the report.
 */
#include "window/progress_display.h"

#include <algorithm>
#include <cmath>

namespace korrimet {
namespace {

constexpr double kWarmupCapSeconds = 60;
constexpr int kWarmupRuns = 8;  // about as many as the warm-up makes below six builds

// "40 secs", "12 min", "2.5 h".
std::string Duration(double seconds) {
  // Less than half a second still reads "1 secs"; 90 seconds is already "2 min".
  if (seconds < 90) return std::to_string(std::max(1L, std::lround(seconds))) + " secs";
  if (seconds < 90 * 60) return std::to_string(std::lround(seconds / 60)) + " min";
  // A tenth of an hour is 360 seconds: 9000 gives 25, shown as "2.5 h".
  const long tenths = std::lround(seconds / 360);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " h";
}

}  // namespace

void ProgressDisplay::Restart(const RunSettings& settings,
                              std::chrono::steady_clock::time_point now) {
  // The builds bar keeps its caption until the run first moves on.
  testsBar_ = {0, settings.tests, testsBar_.caption};
  buildBar_ = {0, static_cast<int>(settings.engines.size()), buildBar_.caption};
  runStart_ = now;
}

void ProgressDisplay::Show(const RunProgress& progress, const RunSettings& settings,
                           const Clock& now) {
  const bool warmup = progress.phase == RunPhase::kWarmup;
  buildBar_.caption = warmup ? "Warm-up " + std::to_string(std::max(progress.step, 1)) + " of " +
                                   std::to_string(progress.steps)
                             : kBuildsCaption;
  buildBar_.maximum = progress.steps;
  buildBar_.value = progress.step;
  testsBar_.value = progress.testsDone;
  // Must be set afresh before ShowEstimate, which appends to it.
  timeText_ = progress.elapsed;
  ShowEstimate(progress, settings, now);
}

void ProgressDisplay::End() {
  buildBar_.caption = kBuildsCaption;
}

// After the first run of each build, the time the whole run will take.
void ProgressDisplay::ShowEstimate(const RunProgress& progress, const RunSettings& settings,
                                   const Clock& now) {
  const int builds = static_cast<int>(settings.engines.size());
  // The second test keeps a run without builds from dividing by zero runs.
  if (progress.runs < builds || builds == 0) return;
  const bool warmup = progress.phase == RunPhase::kWarmup;
  const double elapsed =
      warmup ? std::chrono::duration<double>(now() - runStart_).count() : progress.seconds;
  const double perRun = elapsed / progress.runs;
  double whole = perRun * builds * settings.tests;
  // With 2 builds, 30 tests and 4 warm-up runs in 8 seconds, perRun is 2 and whole 120; min(60, 2
  // * 8) adds 16, and 136 seconds reads "2 min".
  if (warmup) whole += std::min(kWarmupCapSeconds, perRun * std::max(kWarmupRuns, builds));
  timeText_ += " of about " + Duration(whole);
}

}  // namespace korrimet
