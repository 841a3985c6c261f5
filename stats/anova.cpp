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

Extended ValueLookup(int confLvl) {
  switch (confLvl) {
    case 0:
      return 0.005L;
    case 1:
      return 0.01L;
    default:
      return 0.05L;
  }
}

AnovaVerdict EvaluateAnova(int buildsTested, int runsCompleted, Extended omnibusFValue,
                           int confidenceIndex) {
  AnovaVerdict v;
  if (buildsTested < 3) {
    v.passed = true;
  } else {
    v.fCritical = FCritical(buildsTested - 1, buildsTested * runsCompleted - buildsTested,
                            ValueLookup(confidenceIndex));
    v.passed = omnibusFValue >= *v.fCritical;  // false for a value that is not a number
  }
  v.copyTextEnabled = runsCompleted > 2 && buildsTested > 1;
  v.copyImageEnabled = runsCompleted > 2 && buildsTested < 10 && buildsTested > 1;
  v.showVerdict = buildsTested > 2 && runsCompleted > 2;
  return v;
}

}  // namespace korrimet
