#pragma once

// One effect measured in several studies (machines), combined, three ways that answer three
// questions. Each study's estimate rests on a handful of rounds, so its standard error is
// itself uncertain: weights of 1 / se^2 then favour the studies whose spread came out small
// by chance, and a normal quantile trusts the errors as if they were known. Both made
// intervals that held the truth far less often than they claimed. tools/bench measures how
// often each answer below holds its own truth:
// - the fixed effect (these studies: their mean) weighs the studies by their units (rounds),
//   its variance is the sum of the studies' estimated variances under those weights, and its
//   t takes the Welch-Satterthwaite degrees of freedom. One study gives back its own interval.
// - the mean over studies like these takes each study once, with the standard error of its
//   studies' spread and t on k - 1 degrees of freedom: the Hartung-Knapp-Sidik-Jonkman
//   interval with equal weights. Its inverse-variance form, with tau^2 of DerSimonian and
//   Laird, held 90.6 to 93.3 % where 95 % was asked and studies differed by 1 %; this one held
//   94 to 97 % in every case measured.
// - the next study's effect: a new draw from the studies' spread, its interval the mean's
//   +- t on k - 1 times that spread x sqrt(1 + 1/k). The spread holds each study's own noise
//   too, so the interval is wide where studies are noisy; the form with sqrt(tau^2 + SE^2)
//   and t on k - 2 held as little as 91 %.
// tau^2 (R. DerSimonian and N. Laird, Controlled Clinical Trials 7, 1986) and I^2
// (J. P. T. Higgins and S. G. Thompson, 2002) describe the spread between studies.
#include <vector>

#include "stats/extended.h"

namespace korrimet {

struct Estimate {
  Extended mean = 0;
  Extended stdErr = 0;  // above 0
  int df = 1;           // of stdErr
  Extended units = 1;   // what the estimate rests on: its weight in the fixed effect
};

struct Pooled {
  Extended mean = 0;
  Extended stdErr = 0;
  int df = 1;  // of the Student t of the interval
  // The interval's half-width, two-sided at 1 - alpha.
  Extended Margin(Extended alpha) const;
};

// The spread between studies beyond their own errors.
struct Heterogeneity {
  Extended tau2 = 0;  // of the effects, by DerSimonian and Laird
  Extended i2 = 0;    // the share of the spread that is more than chance, 0 to 1
};

// The fewest studies for the mean over studies and for the next study: with fewer, their t
// would rest on too few degrees of freedom to say anything.
inline constexpr int kMinRandomStudies = 3;
inline constexpr int kMinPredictionStudies = 4;

Pooled FixedEffect(const std::vector<Estimate>& studies);
// At least two studies each.
Pooled MeanOverStudies(const std::vector<Estimate>& studies);
Pooled NextStudy(const std::vector<Estimate>& studies);
Heterogeneity Between(const std::vector<Estimate>& studies);

}  // namespace korrimet
