// The distribution functions against Boost.Math as an independent reference.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <iostream>

#include "stats/distributions.h"

namespace korrimet {
namespace {

namespace bm = boost::math;

// Small counts come without gaps, where the distributions change fastest; the larger ones hold
// both odd and even counts, such as 99 and 100 or 10989 and 11000. That makes 67 values.
std::vector<int> DegreesOfFreedom() {
  std::vector<int> df;
  for (int d = 1; d <= 60; ++d) df.push_back(d);
  for (int d : {99, 100, 250, 1001, 4000, 10989, 11000}) df.push_back(d);
  return df;
}

TEST(BoostReference, FUpperTailAgreesWithTheFDistribution) {
  const auto dfs = DegreesOfFreedom();
  double worst = 0;
  for (int df1 : dfs)
    for (int df2 : dfs)
      for (Extended x : {0.05L, 0.5L, 1.0L, 2.5L, 5.0L, 14.5L, 50.0L}) {
        // Leaves out 42 of the 67 x 67 pairs, those of two different large counts. Large against
        // small stays in both ways round, and so do equal large counts.
        if (df1 > 60 && df2 > 60 && df1 != df2) continue;  // keep the grid small
        const bm::fisher_f_distribution<Extended> f(df1, df2);
        // The complement asks Boost for the upper tail itself; 1 - cdf would lose a small tail to
        // cancellation.
        const Extended expected = bm::cdf(bm::complement(f, x));
        const double error = static_cast<double>(std::fabs(FUpperTail(df1, df2, x) - expected));
        worst = std::max(worst, error);
        // The bound is absolute, so it says little about the digits of a tail below 1e-12. ASSERT
        // leaves the test at the first miss, before the summary is printed.
        ASSERT_LT(error, 1e-12) << df1 << " " << df2 << " " << static_cast<double>(x);
      }
  std::cout << "FUpperTail largest absolute error: " << worst << "\n";
}

TEST(BoostReference, FCriticalAgreesWithTheFQuantile) {
  for (int df1 : {1, 2, 3, 5, 9, 10})
    for (int df2 : {2, 3, 6, 8, 20, 58, 200, 1000, 10989})
      for (Extended alpha : {0.005L, 0.01L, 0.05L}) {
        const bm::fisher_f_distribution<Extended> f(df1, df2);
        // The point with alpha above it, the same one-sided convention as FCritical. The largest
        // values come from 2 denominator degrees: 1 and 2 at 0.005 give about 198.5.
        const Extended expected = bm::quantile(bm::complement(f, alpha));
        EXPECT_NEAR(static_cast<double>(FCritical(df1, df2, alpha)), static_cast<double>(expected),
                    1e-9)
            << df1 << " " << df2 << " " << static_cast<double>(alpha);
      }
}

TEST(BoostReference, InvNormalAgreesWithTheNormalQuantile) {
  const bm::normal_distribution<Extended> normal;
  for (Extended p : {1e-300L, 1e-20L, 1e-9L, 0.00125L, 0.0025L, 0.0125L, 0.05L, 0.2L, 0.4999L,
                     0.5001L, 0.75L, 0.975L, 0.999L, 1 - 1e-12L}) {
    bool fault;
    const Extended z = InvNormal(p, fault);
    const Extended expected = bm::quantile(normal, p);
    // A relative error needs an expected value other than 0, so the list steps around p = 0.5 with
    // 0.4999 and 0.5001.
    EXPECT_LE(static_cast<double>(std::fabs((z - expected) / expected)), 1e-15)
        << static_cast<double>(p);
  }
}

// Hill's algorithm is an approximation: its largest relative error over the levels the
// report uses is measured here and bounded, so that a wrong transcription fails.
TEST(BoostReference, InvStudentTStaysWithinItsMeasuredError) {
  double worst = 0;
  int worstDf = 0;
  Extended worstP = 0;
  for (Extended p : {0.0025L, 0.005L, 0.025L})
    for (int df = 1; df <= 2000; ++df) {
      const bm::students_t_distribution<Extended> t(df);
      // InvStudentT takes the two-sided p and Boost one tail, hence p / 2: 0.025 is compared at
      // the point with 0.0125 above it.
      const Extended expected = bm::quantile(bm::complement(t, p / 2));
      const double error =
          static_cast<double>(std::fabs((InvStudentT(df, p) - expected) / expected));
      if (error > worst) {
        worst = error;
        worstDf = df;
        worstP = p;
      }
    }
  std::cout << "InvStudentT largest relative error: " << worst << " at " << worstDf
            << " degrees of freedom, p = " << static_cast<double>(worstP) << "\n";
  EXPECT_LT(worst, 3.1e-6);  // measured: 3.015e-6 at 4 degrees of freedom, p = 0.025
}

}  // namespace
}  // namespace korrimet
