#pragma once

// What a run can produce, decided here alone: the verdict over all builds, the text report
// and the picture report. The runner asks before a run what its options will allow once the
// run completes; the runner after it, korrimet-plot and the window ask of the run itself.
#include <string>

#include "run/run_result.h"
#include "stats/anova.h"
#include "stats/confidence.h"

namespace korrimet {

// Why the picture report of a complete run of builds x tests cannot be made; empty when it
// can: "the picture report needs 2 to 9 builds, not 12".
std::string PictureRefusal(int builds, int tests);

struct RunProducts {
  AnovaVerdict anova;     // the verdict over all builds, and whether the window shows it
  bool report = false;    // the text report and its pair lines
  std::string noPicture;  // why there is no picture report; empty when there is one
  bool Picture() const { return noPicture.empty(); }
};

// Of a run that has ended, at confidence: a run that did not complete has neither report.
RunProducts ProductsOf(const RunResult& result, Confidence confidence);

}  // namespace korrimet
