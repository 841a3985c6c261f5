#pragma once

// What the window shows of a run while it goes on: the tests bar, the builds bar, which
// counts the warm-up's steps while it lasts, and the time text, which gives the estimate of
// the whole run once each build has run once.
#include <chrono>
#include <functional>
#include <string>

#include "run/run_settings.h"
#include "run/run_view.h"

namespace korrimet {

struct BarState {
  int value = 0;
  int maximum = 0;
  std::string caption;
};

class ProgressDisplay {
 public:
  static constexpr const char* kBuildsCaption = "Builds Progress";

  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // The tests bar's length before a run: the tests per build of the settings.
  void SetTests(int tests) { testsBar_.maximum = tests; }
  // A run of these settings begins now: both bars empty.
  void Restart(const RunSettings& settings, std::chrono::steady_clock::time_point now);
  // The run moved on; now is asked only while the warm-up's time has to be measured.
  void Show(const RunProgress& progress, const RunSettings& settings, const Clock& now);
  // The run has ended, also where its warm-up ended it: the builds bar counts builds again.
  void End();

  const BarState& TestsBar() const { return testsBar_; }
  const BarState& BuildBar() const { return buildBar_; }
  const std::string& TimeText() const { return timeText_; }

 private:
  void ShowEstimate(const RunProgress& progress, const RunSettings& settings, const Clock& now);

  BarState testsBar_{0, 0, "Tests Progress"};
  BarState buildBar_{0, 0, kBuildsCaption};
  std::string timeText_ = "0.0";
  std::chrono::steady_clock::time_point runStart_;
};

}  // namespace korrimet
