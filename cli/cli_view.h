#pragma once

// The headless runner's progress: one line on the error stream, rewritten in place on a
// terminal, otherwise one line per engine run; messages on lines of their own. After the
// first round it tells how long a long run will take, and how to shorten it, and once per
// build when its output holds the performance token on several lines.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "run/run_view.h"
#include "text/display_names.h"
#include "text/format_settings.h"

namespace korrimet {

class CliView : public RunView {
 public:
  // A run this long, by the first round's time, is worth a word before it goes on.
  static constexpr double kLongRunSeconds = 600;

  // live: the error stream is a terminal, so progress is one line rewritten in place.
  // confidence: the level of the first compared pair's verdict that the line shows.
  // engines: the builds' paths, to name the one that runs. format: the separators of its
  // numbers.
  CliView(std::ostream& err, bool live, Confidence confidence, std::vector<std::string> engines,
          FormatSettings format)
      : err_(err),
        live_(live),
        confidence_(confidence),
        names_(DisplayNames(engines)),
        format_(std::move(format)),
        tokenWarned_(names_.size() + 1, false) {}

  void Progress(const RunProgress& progress) override;
  void BuildMeasured(const RunResult& result, int build, int test) override;
  void ShowMessage(const std::string& text, const std::string& details) override;
  void RunEnded(const RunResult&) override {}

  // Ends the live progress line.
  void FinishProgress();

 private:
  // "build 2/3 stockfish": a build by number and display name.
  std::string Build(int build, int builds) const;
  std::string Line(const RunProgress& p) const;
  std::string Bar(const RunProgress& p) const;
  // After the first round: the whole run's time, when that is long.
  void Estimate(const RunProgress& p);
  // The first time a run of build shows the performance token on several lines.
  void WarnOfRepeatedToken(const RunResult& result, int build);

  std::ostream& err_;
  bool live_;
  Confidence confidence_;
  std::vector<std::string> names_;  // the builds' display names
  FormatSettings format_;
  std::string verdict_;  // on the first compared pair so far
  bool estimated_ = false;
  std::vector<bool> tokenWarned_;  // by build number
  int runs_ = 0;                   // engine runs shown so far in the phase
  bool lineOpen_ = false;
};

}  // namespace korrimet
