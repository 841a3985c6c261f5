#pragma once

// One effect measured in several studies, combined: by inverse-variance weights (fixed
// effect), and by R. DerSimonian and N. Laird, "Meta-analysis in clinical trials"
// (Controlled Clinical Trials 7, 1986), whose random effects let the true effect differ
// between studies by a variance tau^2. I^2 (J. P. T. Higgins and S. G. Thompson, 2002) is the
// share of the spread that is more than chance.
#include <vector>

#include "stats/extended.h"

namespace korrimet {

struct Estimate {
  Extended mean = 0;
  Extended stdErr = 0;  // above 0
};

struct Pooled {
  Extended mean = 0;
  Extended stdErr = 0;
  Extended tau2 = 0;  // between studies; 0 for the fixed effect
  Extended i2 = 0;    // 0 to 1
};

Pooled FixedEffect(const std::vector<Estimate>& studies);
Pooled RandomEffects(const std::vector<Estimate>& studies);

}  // namespace korrimet
