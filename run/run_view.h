#pragma once

// What a front end hears of a test run while it goes on. Every call is made on the
// user-interface thread, in the order the worker issued it. The worker waits while a call
// reads a RunResult (the last two excepted: they come once it has stopped changing it), so
// the result is consistent. A view only shows what it is told; it keeps nothing for the
// worker.
#include <string>

#include "run/run_result.h"

namespace korrimet {

enum class RunPhase { kWarmup, kTests };

// Where a run stands, whole, so that a view can show it as it likes.
struct RunProgress {
  RunPhase phase = RunPhase::kTests;
  // On the build bar: the runs of the round under way that ended, or the warm-up's build or
  // loop; the bar's length: the builds, or the warm-up's loops when it has several.
  int step = 0;
  int steps = 0;
  int runs = 0;  // engine runs finished in this phase
  int testsDone = 0;
  int tests = 0;
  std::string elapsed;  // the time of the tests, "12.34 secs"; "0.0 secs" before they begin
  double seconds = 0;   // the same as a number
  int measured = 0;     // the build whose run ended last; 0 when this is no run's end
  int next = 0;         // the build that runs now, one after another; 0 when none or all
};

class RunView {
 public:
  virtual ~RunView() = default;

  // The run moved on. Warm-up progress is queued and read when it runs, so it may show
  // the worker a run behind.
  virtual void Progress(const RunProgress& progress) = 0;
  // Build `build` finished its run of test `test`; its row was added (test 1) or rewritten.
  virtual void BuildMeasured(const RunResult& /*result*/, int /*build*/, int /*test*/) {}
  // A message the user must see, with details for who asks (a failed engine's last output
  // lines; may be empty); the worker waits until it was shown.
  virtual void ShowMessage(const std::string& text, const std::string& details) = 0;
  // The last test of a complete run ended and its statistics are final.
  virtual void TestsComplete(const RunResult& /*result*/) {}
  // The worker has ended, on whatever path; every other call came before.
  virtual void RunEnded(const RunResult& result) = 0;
};

}  // namespace korrimet
