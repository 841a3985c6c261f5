/*
 * Computes quantiles of the normal and Student's t distributions and the upper tail and critical
 * value of F. InvStudentT draws on InvNormal when its normal expansion applies, and FCritical
 * searches by calling FUpperTail repeatedly. The functions share no mutable state. Failures come
 * back as ordinary numbers or through the fault flag, so a caller has to test for them before
 * using a result.
 */
#include "stats/distributions.h"

#include <cmath>

namespace korrimet {
namespace {

constexpr Extended kHalfPi = 1.5707963267948966193L;
constexpr Extended kInvPi = 0.31830988618379067154L;
constexpr Extended kTwoOverPi = 0.63661977236758134308L;

// PPND16 coefficients, constant term first.
constexpr Extended kA[] = {3.3871328727963666080e0L,  1.3314166789178437745e+2L,
                           1.9715909503065514427e+3L, 1.3731693765509461125e+4L,
                           4.5921953931549871457e+4L, 6.7265770927008700853e+4L,
                           3.3430575583588128105e+4L, 2.5090809287301226727e+3L};
constexpr Extended kB[] = {1.0L,
                           4.2313330701600911252e+1L,
                           6.8718700749205790830e+2L,
                           5.3941960214247511077e+3L,
                           2.1213794301586595867e+4L,
                           3.9307895800092710610e+4L,
                           2.8729085735721942674e+4L,
                           5.2264952788528545610e+3L};
constexpr Extended kC[] = {1.42343711074968357734e0L,  4.63033784615654529590e0L,
                           5.76949722146069140550e0L,  3.64784832476320460504e0L,
                           1.27045825245236838258e0L,  2.41780725177450611770e-1L,
                           2.27238449892691845833e-2L, 7.74545014278341407640e-4L};
constexpr Extended kD[] = {1.0L,
                           2.05319162663775882187e0L,
                           1.67638483018380384940e0L,
                           6.89767334985100004550e-1L,
                           1.48103976427480074590e-1L,
                           1.51986665636164571966e-2L,
                           5.47593808499534494600e-4L,
                           1.05075007164441684324e-9L};
constexpr Extended kE[] = {6.65790464350110377720e0L,  5.46378491116411436990e0L,
                           1.78482653991729133580e0L,  2.96560571828504891230e-1L,
                           2.65321895265761230930e-2L, 1.24266094738807843860e-3L,
                           2.71155556874348757815e-5L, 2.01033439929228813265e-7L};
constexpr Extended kF[] = {1.0L,
                           5.99832206555887937690e-1L,
                           1.36929880922735805310e-1L,
                           1.48753612908506148525e-2L,
                           7.86869131145613259100e-4L,
                           1.84631831751005468180e-5L,
                           1.42151175831644588870e-7L,
                           2.04426310338993978564e-15L};

// Horner's rule from the highest coefficient.
Extended Poly(const Extended (&c)[8], Extended r) {
  Extended v = c[7];
  for (int k = 6; k >= 0; --k) v = v * r + c[k];
  return v;
}

}  // namespace

Extended InvNormal(Extended p, bool& fault) {
  fault = false;
  const Extended q = p - 0.5L;
  // The central range is p from 0.075 to 0.925. As 0.180625 is 0.425 squared, r runs from 0 at its
  // edges to 0.180625 at p = 0.5, where q = 0 makes the result 0.
  if (std::fabs(q) <= 0.425L) {
    const Extended r = 0.180625L - q * q;
    return q * Poly(kA, r) / Poly(kB, r);
  }
  // Both tails are computed from the smaller probability, and the sign is put back at the end. For
  // p = 0.975, r starts as 0.025, becomes about 1.92 after the root, and leads to about 1.96.
  Extended r = q < 0 ? p : 1 - p;
  // Written as a negation so that a p that is not a number faults too.
  if (!(r > 0)) {
    fault = true;
    return 0;
  }
  r = std::sqrt(-std::log(r));
  Extended value;
  // The root reaches 5 when the tail probability is exp(-25), about 1.4e-11; smaller tails need
  // the second pair of polynomials.
  if (r <= 5) {
    r = r - 1.6L;
    value = Poly(kC, r) / Poly(kD, r);
  } else {
    r = r - 5;
    value = Poly(kE, r) / Poly(kF, r);
  }
  return q < 0 ? -value : value;
}

Extended InvStudentT(int N, Extended P) {
  if (N < 1 || P > 1 || !(P > 0)) return -99999;
  const Extended n = N;
  // Two degrees of freedom have a closed form: P = 0.05 gives sqrt(2 / 0.0975 - 2), about 4.303.
  if (std::fabs(n - 2) < 1e-12L) return std::sqrt(2 / (P * (2 - P)) - 2);
  // One degree of freedom is the Cauchy distribution, whose quantile is a cotangent: P = 0.5 gives
  // 1.
  if (n < 1.000000000001L) {
    const Extended q = P * kHalfPi;
    return std::cos(q) / std::sin(q);
  }
  const Extended a = 1 / (n - 0.5L);
  const Extended b = 48 / (a * a);
  Extended c = ((20700 * a / b - 98) * a - 16) * a + 96.36L;
  const Extended d = ((94.5L / (b + c) - 3) / b + 1) * std::sqrt(a * kHalfPi) * n;
  Extended y = std::pow(d * P, 2 / n);
  // A large y selects the expansion around the normal quantile, a small one the series for the far
  // tail. Ten degrees of freedom at P = 0.05 give y of about 0.73 against a limit of about 0.155,
  // so they take the first branch.
  if (y > a + 0.05L) {
    bool fault;
    // Half of the two-tailed P is a lower tail, so x is negative or 0. Its sign enters the
    // corrections to c; squaring y later removes it from the result.
    const Extended x = InvNormal(P * 0.5L, fault);
    if (fault) return -99999;
    y = x * x;
    if (n < 5) c = c + 0.3L * (n - 4.5L) * (x + 0.6L);
    c = (((0.05L * d * x - 5) * x - 7) * x - 2) * x + b + c;
    y = (((((0.4L * y + 6.3L) * y + 36) * y + 94.5L) / c - y - 3) / b + 1) * x;
    y = a * y * y;
    // Subtracting 1 from an exponential close to 1 would cancel leading digits, so small y uses
    // the first two terms of the series instead.
    y = y > 0.002L ? std::exp(y) - 1 : 0.5L * y * y + y;
  } else {
    y = ((1 / (((n + 6) / (n * y) - 0.089L * d - 0.822L) * (n + 2) * 3) + 0.5L / (n + 4)) * y - 1) *
            (n + 1) / (n + 2) +
        1 / y;
  }
  return std::sqrt(n * y);
}

Extended FUpperTail(int df1, int df2, Extended X) {
  if (!(X >= 0) || df1 < 1 || df2 < 1) return -1;
  if (X == 0) return 1;
  // The recurrences move in steps of two, so each starts at 1 for an odd count and at 2 for an
  // even one. With df1 = 2 and df2 = 57 the start is (2, 1), and the first loop makes 28 steps.
  const int a = 2 - df1 % 2;
  const int b = 2 - df2 % 2;
  const Extended w = df1 * X / df2;
  Extended z = 1 / (w + 1);
  Extended s, d, p;
  // Each parity pair has a closed form for p, the lower tail, and for d, the term that the loops
  // below carry forward.
  if (a == 1 && b == 1) {
    s = std::sqrt(w);
    d = kInvPi * z / s;
    p = kTwoOverPi * std::atan(s);
  } else if (a == 1) {
    s = std::sqrt(w * z);
    d = s * 0.5L * z / w;
    p = s;
  } else if (b == 1) {
    s = std::sqrt(z);
    d = z * 0.5L * s;
    p = 1 - s;
  } else {
    d = z * z;
    p = w * z;
  }
  Extended y = 2 * w / z;
  for (int j = b + 2; j <= df2; j += 2) {
    d = (static_cast<Extended>(a) / (j - 2) + 1) * z * d;
    p = a == 1 ? d * y / (j - 1) + p : (p + w) * z;
  }
  // The loop over df2 must be finished first: k below contains the full df2, and d continues from
  // where that loop left it. From here y and z take on new meanings.
  y = w * z;
  z = 2 / z;
  for (int i = a + 2; i <= df1; i += 2) {
    const int k = i + df2 - 2;
    d = (k * y) / (i - 2) * d;
    p = p - z * d / k;
  }
  // Rounding can carry the lower tail a hair outside [0, 1]; the tail is a probability.
  if (p > 1) p = 1;
  if (p < 0) p = 0;
  return 1 - p;
}

Extended FCritical(int df1, int df2, Extended alpha) {
  if (!(alpha > 0) || alpha >= 1) return 0;
  Extended lo = 1e-16L, hi = 99999;
  // The search starts at 1 / alpha rather than at the middle of the bracket. For (2, 57) at alpha
  // = 0.05 it tries 20, 10, 5, 2.5 and 3.75, closing in on about 3.16.
  Extended x = 1 / alpha;
  while (std::fabs(hi - lo) > 1e-16L) {
    const Extended t = FUpperTail(df1, df2, x);
    // The upper tail falls as x grows, so a tail below alpha means that x is too large.
    if (alpha > t)
      hi = x;
    else
      lo = x;
    x = (hi + lo) * 0.5L;
    // Beyond 1024 the type cannot resolve a bracket of 1e-16.
    if (x == lo || x == hi) break;
  }
  return x;
}

}  // namespace korrimet
