#include "stats/anova.h"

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

}  // namespace korrimet
