#include "stats/anova.h"

#include "stats/distributions.h"

namespace korrimet {

Extended ComputeOmnibusF(const PerfMatrix& perfMatrix, int builds, int tests) {
  const int n = builds * tests;
  // Readings are whole numbers, so these sums are exact in the 64-bit mantissa, and builds
  // with equal readings get means exactly equal to the grand mean.
  std::vector<Extended> means(builds, 0);
  Extended total = 0;
  for (int b = 0; b < builds; ++b) {
    Extended rowSum = 0;
    for (int t = 0; t < tests; ++t) rowSum += perfMatrix[b][t];
    total += rowSum;
    means[b] = rowSum / tests;
  }
  const Extended grandMean = total / n;
  Extended ssBetween = 0, ssWithin = 0;
  for (int b = 0; b < builds; ++b) {
    ssBetween += tests * (means[b] - grandMean) * (means[b] - grandMean);
    for (int t = 0; t < tests; ++t)
      ssWithin += (perfMatrix[b][t] - means[b]) * (perfMatrix[b][t] - means[b]);
  }
  const Extended msBetween = ssBetween / (builds - 1);
  const Extended msWithin = ssWithin / (n - builds);
  return msWithin == 0 ? 0 : msBetween / msWithin;
}

AnovaVerdict EvaluateAnova(int buildsTested, int runsCompleted, Extended omnibusFValue,
                           Confidence confidence) {
  AnovaVerdict v;
  // Fewer than two rounds leave the F distribution without degrees of freedom within the
  // builds: the critical value exists only where the F itself was computed.
  if (buildsTested < 3) {
    v.passed = true;
  } else if (HasOmnibusF(buildsTested, runsCompleted)) {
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
