/*
 * Holds the distribution functions to tabulated values and to what they return outside their
 * domain. Bad input shows differently in each: InvStudentT returns -99999, FUpperTail returns -1,
 * FCritical returns 0 for an alpha of 0 or 1, and InvNormal returns 0 and sets its flag. The last
 * test feeds a critical value back into FUpperTail, so the two are checked as inverses of each
 * other.
 */
#include "stats/distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace korrimet {
namespace {

// One row for three functions: arg is p for InvStudentT, x for FUpperTail and alpha for FCritical.
// InvStudentT has no second count, so its rows leave df2 at 0.
struct Expected {
  int df1, df2;
  Extended arg;
  double value, tolerance;
};

TEST(InvStudentT, PublishedValues) {
  const Expected cases[] = {{1, 0, 0.05L, 12.7062, 1e-4},
                            {2, 0, 0.05L, 4.30265, 1e-5},
                            {3, 0, 0.05L, 3.18245, 1e-4},
                            {10, 0, 0.05L, 2.22814, 1e-4},
                            {10, 0, 0.025L, 2.63377, 1e-4},
                            {3, 0, 0.5L, 0.76489, 1e-4},
                            {5, 0, 1, 0, 1e-15}};
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(InvStudentT(c.df1, c.arg)), c.value, c.tolerance) << c.df1;
  // With 1 degree of freedom the distribution is Cauchy's and the two-sided point is cot(pi p /
  // 2); p = 0.05 gives cot(pi / 40) = 12.7062.
  EXPECT_NEAR(static_cast<double>(InvStudentT(1, 0.05L)), 1 / std::tan(std::numbers::pi / 40),
              1e-12);
}

TEST(InvStudentT, BadInputGivesTheSentinel) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  for (auto [n, p] : {std::pair<int, Extended>{0, 0.05L}, {5, 0}, {5, 1.5L}, {5, -1}, {5, nan}})
    EXPECT_EQ(InvStudentT(n, p), -99999) << n << " " << static_cast<double>(p);
}

TEST(InvNormal, ValuesAndFaults) {
  bool fault = true;
  EXPECT_NEAR(static_cast<double>(InvNormal(0.975L, fault)), 1.959964, 1e-6);
  EXPECT_FALSE(fault);
  EXPECT_NEAR(static_cast<double>(InvNormal(0.05L, fault)), -1.644854, 1e-6);
  EXPECT_EQ(InvNormal(0.5L, fault), 0);
  EXPECT_FALSE(fault);
  for (Extended p : {Extended(0), Extended(1), Extended(-0.5), Extended(2),
                     std::numeric_limits<Extended>::quiet_NaN()}) {
    // The value alone can't show a fault, since p = 0.5 gives 0 as well; callers have to read the
    // flag.
    EXPECT_EQ(InvNormal(p, fault), 0);
    EXPECT_TRUE(fault) << static_cast<double>(p);
  }
}

TEST(FUpperTail, ValuesAndBadInput) {
  // With equal degrees F and 1 / F are distributed alike, so half lies above 1; above 0 lies
  // everything, hence the tolerance of 0.
  const Expected cases[] = {
      {2, 2, 1, 0.5, 1e-15}, {1, 1, 1, 0.5, 1e-15}, {1, 5, 6.61L, 0.05, 1e-4}, {3, 4, 0, 1, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(FUpperTail(c.df1, c.df2, c.arg)), c.value, c.tolerance);
  EXPECT_EQ(FUpperTail(2, 2, -1), -1);
  EXPECT_EQ(FUpperTail(0, 2, 1), -1);
  EXPECT_EQ(FUpperTail(3, 0, 1), -1);
  EXPECT_EQ(FUpperTail(3, 3, std::numeric_limits<Extended>::quiet_NaN()), -1);
}

TEST(FCritical, ValuesAndBadInput) {
  const Expected cases[] = {{2, 6, 0.05L, 5.14325, 1e-5},
                            {2, 6, 0.01L, 10.9248, 1e-4},
                            {2, 6, 0.005L, 14.5441, 1e-4},
                            {3, 8, 0.05L, 4.06618, 1e-5},
                            {2, 6, 0, 0, 0},
                            {2, 6, 1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(FCritical(c.df1, c.df2, c.arg)), c.value, c.tolerance)
        << c.df1 << " " << c.df2 << " " << static_cast<double>(c.arg);
  // Zero denominator degrees give a tiny positive number, not the exact 0 of a bad alpha, so a
  // test for == 0 doesn't catch this case.
  const Extended drift = FCritical(2, 0, 0.01L);
  EXPECT_GT(drift, 0);
  EXPECT_LT(drift, 1e-15L);
}

// Where a bracket of 1e-16 cannot be resolved the bisection must still end.
TEST(FCritical, EndsWhereTheTypeCannotResolveTheBracket) {
  const Extended x = FCritical(1, 2, 0.0001L);  // about 20000
  // From 1024 up, neighbouring values of a type with a 64-bit significand are at least 2^-53,
  // about 1.1e-16, apart, so a bracket can't shrink below 1e-16 without closing.
  EXPECT_GT(x, 1024);
  EXPECT_NEAR(static_cast<double>(FUpperTail(1, 2, x)), 0.0001, 1e-12);
}

}  // namespace
}  // namespace korrimet
