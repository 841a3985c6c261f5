#pragma once

// One effect measured in several studies (machines), combined. Each study's estimate rests
// on a handful of rounds, so its standard error is itself uncertain: weights of 1 / se^2
// then favour the studies whose spread came out small by chance, and a normal quantile
// trusts the errors as if they were known. Both made intervals that held the truth far less
// often than they claimed, so:
// - the fixed effect weighs the studies by their units (rounds), its variance is the sum of
//   the studies' estimated variances under those weights, and its t takes the
//   Welch-Satterthwaite degrees of freedom. One study gives back its own interval.
// - the random effects take tau^2 of R. DerSimonian and N. Laird (Controlled Clinical Trials
//   7, 1986) and the standard error of J. Hartung and G. Knapp (Statistics in Medicine 20,
//   2001) and K. Sidik and J. N. Jonkman (2002), with t on k - 1 degrees of freedom.
// I^2 (J. P. T. Higgins and S. G. Thompson, 2002) is the share of the spread that is more
// than chance.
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
  int df = 1;         // of the Student t of the interval
  Extended tau2 = 0;  // between studies; 0 for the fixed effect
  Extended i2 = 0;    // 0 to 1
  // The interval's half-width, two-sided at 1 - alpha.
  Extended Margin(Extended alpha) const;
};

Pooled FixedEffect(const std::vector<Estimate>& studies);
// With one study, the fixed effect: there is no spread between studies to see.
Pooled RandomEffects(const std::vector<Estimate>& studies);
// Whether the random effects' interval is the wider at alpha, and so the one to lead with.
// Where the studies agree more closely than their errors let one expect, the Hartung-Knapp
// error shrinks below what the evidence allows; the fixed effect's interval is then the
// sound one.
bool RandomEffectsLead(const Pooled& fixed, const Pooled& random, Extended alpha);

}  // namespace korrimet
