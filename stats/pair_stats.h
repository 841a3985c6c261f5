#pragma once

// The numbers of one compared pair of builds: a Welch two-sample t test on the builds'
// averages and sample standard deviations over R tests each, and the speedup.
#include <cstdint>
#include <optional>
#include <vector>

#include "stats/extended.h"

namespace korrimet {

// The builds of a pair are tested R >= kSoundMinTests times for a sound verdict.
inline constexpr int kSoundMinTests = 60;

struct PairStats {
  bool defined = true;  // false when both standard deviations are 0: no t test exists
  int welchDf = 0;      // Welch-Satterthwaite degrees of freedom, rounded half to even
  Extended diffStdErr = 0;
  Extended welchT = 0;
  Extended tCrit = 0;   // two-tailed critical t for alpha / 2
  Extended sp = 0;      // pooled standard deviation
  bool confOk = false;  // tCrit < welchT
};

// m1, s1 and m2, s2: averages and standard deviations of the two builds; r: tests per build
// (at least 2); alpha: significance level. Symmetric in the two builds.
PairStats ComparePair(Extended m1, Extended s1, Extended m2, Extended s2, int r, Extended alpha);

// (eng1NPS / eng2NPS - 1) x 100 for the faster build eng1 over the slower eng2; none when
// the slower average is 0.
std::optional<Extended> SpeedupPct(Extended eng1NPS, Extended eng2NPS);

struct SpeedupInterval {
  Extended lowPct, highPct;
};

// The speedup's confidence interval: the difference of the averages plus and minus
// tCrit x diffStdErr, in percent of the slower build's average. Its two-sided level is that
// of the t test, 1 - alpha / 2. None where the pair or the speedup is undefined.
std::optional<SpeedupInterval> SpeedupConfidence(Extended fasterNPS, Extended slowerNPS,
                                                 const PairStats& pair);

// The speedup of the readings over against the readings under by Welch's t test on their
// logarithms: exp of the difference of the mean logs, minus 1, in percent, with its interval
// two-sided at 1 - alpha (Welch-Satterthwaite degrees of freedom, rounded down). On the log
// scale no interval goes below -100 %. None when a side has fewer than 2 readings or a
// reading of 0 or less, or when both spreads are 0.
struct WelchSpeedup {
  Extended speedupPct = 0, lowPct = 0, highPct = 0;
  int df = 0;
};
std::optional<WelchSpeedup> WelchLogSpeedupOf(const std::vector<std::int64_t>& over,
                                              const std::vector<std::int64_t>& under,
                                              Extended alpha);

// The "S.S." verdict: confOk and safe mode and outside a virtual machine and R >= 60 and
// runLengthOK and anovaPassed.
bool ResultValid(bool confOk, bool safeMode, bool inVm, int r, bool runLengthOK, bool anovaPassed);

}  // namespace korrimet
