#pragma once

// The speedup of one build over another with the builds' places as covariates. A place (the
// position in a round, or the CPU of a side-by-side run) has a speed of its own: the first run
// of a round is slower, one CPU is faster. Each round's log ratio is then the speedup plus the
// effect of the build's place less that of the other build's place. Where the places vary from
// round to round the place effects are estimated beside the speedup and drop out of it, even
// over an incomplete cycle of places; where they never vary they cannot be told apart from the
// speedup, and the estimate is the plain paired mean.
//
// Ordinary least squares, with the standard error of a coefficient from the residual variance
// and [(X'X)^-1]_00 (G. A. F. Seber and A. J. Lee, Linear Regression Analysis, 2nd ed., Wiley
// 2003, chapter 3). The intercept is found by partialling the place columns out of it (the
// Frisch-Waugh-Lovell theorem, ibid.), with modified Gram-Schmidt in extended precision.
#include <optional>
#include <vector>

#include "stats/extended.h"

namespace korrimet {

// One round of a pair: the log ratio of the build's reading over the other build's, and the
// places each ran in, numbered from 1.
struct PairRound {
  Extended logRatio = 0;
  int place = 0, againstPlace = 0;
};

struct PlaceEstimate {
  int rounds = 0;            // the rows used
  int df = 0;                // residual degrees of freedom: rounds - rank(X)
  Extended meanLog = 0;      // the intercept: the speedup on the log scale, places balanced out
  Extended stdErrLog = 0;    // its standard error
  Extended information = 0;  // 1 / [(X'X)^-1]_00, the rounds' worth of the estimate: n for a mean
};

// Least squares of y = mu + d(place) - d(againstPlace) + e, with one place effect d for each
// place seen and the first place seen (the first round's build's) as reference: a column of +1
// where the build ran in the place and -1 where the other did. A column that does not vary
// independently of the intercept and the earlier columns is dropped (the intercept is always
// kept), so with places that never vary this is exactly the paired mean with its standard error
// on rounds - 1 degrees of freedom. None with df < 1 or a non-finite log ratio or result.
std::optional<PlaceEstimate> EstimateWithPlaces(const std::vector<PairRound>& rounds);

}  // namespace korrimet
