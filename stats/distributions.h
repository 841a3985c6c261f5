#pragma once

// Distribution functions, in 80-bit extended precision. Bad arguments give sentinel
// results, never errors.
#include "stats/extended.h"

namespace korrimet {

// t >= 0 with Pr(|T| > t) = p for Student's t with n degrees of freedom (p two-tailed).
// G. W. Hill, Algorithm 396: Student's t-quantiles, CACM 13(10), 1970.
// -99999 when n < 1, p <= 0, p > 1, p is not a number, or the normal quantile faults.
Extended InvStudentT(int n, Extended p);

// z with Phi(z) = p. M. J. Wichura, Algorithm AS 241 (PPND16), Applied Statistics 37(3),
// 1988. fault is set, and the result is 0, when p <= 0, p >= 1 or p is not a number.
Extended InvNormal(Extended p, bool& fault);

// Pr(F > x) for F with (df1, df2) degrees of freedom, from the finite series of
// Algorithm 322: F-distribution, CACM 11(2), 1968. -1 when x < 0, x is not a number,
// df1 < 1 or df2 < 1; 1 at x = 0.
Extended FUpperTail(int df1, int df2, Extended x);

// x with Pr(F > x) = alpha by bisection over FUpperTail, to within a bracket of 1e-16 or
// as close as the type resolves; 0 when alpha is not strictly between 0 and 1.
Extended FCritical(int df1, int df2, Extended alpha);

}  // namespace korrimet
