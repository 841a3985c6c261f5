#include "stats/anova.h"

#include "stats/distributions.h"

namespace korrimet {

Extended ComputeOmnibusF(const PerfMatrix& perfMatrix, Extended sumX, Extended sumX2, int builds,
                         int tests) {
  const int n = builds * tests;
  const Extended correction = sumX * sumX / n;
  const Extended ssTotal = sumX2 - correction;
  Extended between = 0;
  for (int b = 0; b < builds; ++b) {
    Extended rowSum = 0;
    for (int t = 0; t < tests; ++t) rowSum += perfMatrix[b][t];
    between += rowSum * rowSum / tests;
  }
  const Extended ssBetween = between - correction;
  const Extended ssWithin = ssTotal - ssBetween;
  const Extended msBetween = ssBetween / (builds - 1);
  const Extended msWithin = ssWithin / (n - builds);
  return msWithin == 0 ? 0 : msBetween / msWithin;
}

AnovaVerdict EvaluateAnova(int buildsTested, int runsCompleted, Extended omnibusFValue,
                           Confidence confidence) {
  AnovaVerdict v;
  if (buildsTested < 3) {
    v.passed = true;
  } else {
    v.fCritical = FCritical(buildsTested - 1, buildsTested * runsCompleted - buildsTested,
                            LevelOf(confidence).alpha);
    v.passed = omnibusFValue >= *v.fCritical;  // false for a value that is not a number
  }
  const bool enoughTests = runsCompleted >= kMinReportTests;
  v.copyTextEnabled = enoughTests && buildsTested > 1;
  v.copyImageEnabled = v.copyTextEnabled && buildsTested <= kMaxPictureBuilds;
  v.showVerdict = enoughTests && buildsTested > 2;
  return v;
}

}  // namespace korrimet
