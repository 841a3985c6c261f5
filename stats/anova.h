#pragma once

// One-way analysis of variance over the builds of a test run: one group per build, one
// observation per test round.
#include <optional>
#include <vector>

#include "stats/confidence.h"
#include "stats/extended.h"

namespace korrimet {

// Readings of one test run: row b-1 is build b, column t-1 is test round t.
using PerfMatrix = std::vector<std::vector<Extended>>;

// The omnibus F statistic over the first tests readings of each of the builds rows: MSB/MSW,
// or 0 when MSW is 0. Needs builds > 1 and builds x tests > builds. The sums of squares are
// taken about the means, so readings in the billions keep their precision.
Extended ComputeOmnibusF(const PerfMatrix& perfMatrix, int builds, int tests);

// The omnibus F exists for three builds or more with three tests each or more.
inline bool HasOmnibusF(int builds, int tests) {
  return builds > 2 && tests > 2;
}

// A report needs this many tests per build and at least two builds; the picture holds the
// lines of at most nine builds.
inline constexpr int kMinReportTests = 3;
inline constexpr int kMaxPictureBuilds = 9;

// The verdict of a test run and what the window makes of it.
struct AnovaVerdict {
  bool passed = false;                // ANOVA_Passed: the builds differ significantly
  std::optional<Extended> fCritical;  // none below three builds or three tests
  bool copyTextEnabled = false;
  bool copyImageEnabled = false;
  bool showVerdict = false;  // the panel shows Passed or Failed, else stays neutral
};

// From the run's snapshots (builds in the list, tests per build requested), the omnibus F
// it handed over and the confidence. Fewer than three builds always pass.
AnovaVerdict EvaluateAnova(int buildsTested, int runsCompleted, Extended omnibusFValue,
                           Confidence confidence);

}  // namespace korrimet
