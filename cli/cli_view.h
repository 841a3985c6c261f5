#pragma once

// The headless runner's progress: one line on the error stream, rewritten in place on a
// terminal, otherwise one line per engine run; messages on lines of their own.
#include <ostream>
#include <string>

#include "run/run_view.h"

namespace korrimet {

class CliView : public RunView {
 public:
  // live: the error stream is a terminal, so progress is one line rewritten in place.
  // confidence: the level of the first compared pair's verdict that the line shows.
  CliView(std::ostream& err, bool live, Confidence confidence)
      : err_(err), live_(live), confidence_(confidence) {}

  void Progress(const RunProgress& progress) override;
  void BuildMeasured(const RunResult& result, int build, int test) override;
  void ShowMessage(const std::string& text) override;
  void RunEnded(const RunResult&) override { ended_ = true; }

  bool Ended() const { return ended_; }
  // Ends the live progress line.
  void FinishProgress();

 private:
  std::ostream& err_;
  bool live_;
  Confidence confidence_;
  std::string verdict_;  // on the first compared pair so far
  int runs_ = 0;         // engine runs shown so far in the phase
  bool lineOpen_ = false;
  bool ended_ = false;
};

}  // namespace korrimet
