#include "stats/pair_stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korrimet {
namespace {

double D(Extended x) {
  return static_cast<double>(x);
}

TEST(ComparePair, WelchExample) {
  const PairStats p = ComparePair(1000000, 10000, 1050000, 12000, 30, 0.01L);
  ASSERT_TRUE(p.defined);
  EXPECT_EQ(p.welchDf, 56);
  EXPECT_NEAR(D(p.sp), 11045.4, 0.05);
  EXPECT_NEAR(D(p.diffStdErr), 2851.9, 0.05);
  EXPECT_NEAR(D(p.welchT), 17.53, 0.005);
  EXPECT_NEAR(D(p.tCrit), 2.9225, 0.0005);
  EXPECT_TRUE(p.confOk);
  EXPECT_NEAR(D(*SpeedupPct(1050000, 1000000)), 5.0, 1e-12);
  // Symmetric in the pair.
  const PairStats q = ComparePair(1050000, 12000, 1000000, 10000, 30, 0.01L);
  EXPECT_EQ(q.welchDf, p.welchDf);
  EXPECT_EQ(q.welchT, p.welchT);
  EXPECT_EQ(q.sp, p.sp);
}

TEST(ComparePair, SmallDifferenceIsNotSignificantUntilMoreTests) {
  const PairStats p = ComparePair(1000000, 10000, 1005000, 12000, 30, 0.01L);
  EXPECT_NEAR(D(p.welchT), 1.753, 0.0005);
  EXPECT_FALSE(p.confOk);
  EXPECT_NEAR(D(*SpeedupPct(1005000, 1000000)), 0.5, 1e-12);

  const PairStats sixty = ComparePair(1000000, 10000, 1005000, 12000, 60, 0.05L);
  EXPECT_EQ(sixty.welchDf, 114);
  EXPECT_NEAR(D(sixty.welchT), 2.479, 0.0005);
  EXPECT_NEAR(D(sixty.tCrit), 2.2714, 0.0005);
  EXPECT_TRUE(sixty.confOk);
}

TEST(ComparePair, EqualAveragesAndOneSteadyBuild) {
  const PairStats equal = ComparePair(1000, 10, 1000, 12, 30, 0.01L);
  EXPECT_EQ(equal.welchT, 0);
  EXPECT_FALSE(equal.confOk);
  EXPECT_EQ(*SpeedupPct(1000, 1000), 0);
  EXPECT_EQ(ComparePair(1000, 0, 1100, 30000, 10, 0.05L).welchDf, 9);
}

// Equal deviations give Welch's df = 2 (r - 1) at any count, also where r^2 (r - 1) is
// beyond 32 bits, as a merge of long runs reaches.
TEST(ComparePair, DegreesOfFreedomHoldForManyTests) {
  for (int r : {30, 1290, 1291, 5000, 20000}) {
    const PairStats p = ComparePair(1000000, 10000, 1005000, 10000, r, 0.01L);
    EXPECT_EQ(p.welchDf, 2 * (r - 1)) << r;
    EXPECT_NEAR(D(p.welchT), 5000 / (10000 * std::sqrt(2.0 / r)), 1e-9) << r;
  }
}

TEST(ComparePair, UndefinedCasesSaySo) {
  const PairStats p = ComparePair(1000, 0, 1100, 0, 30, 0.01L);
  EXPECT_FALSE(p.defined);
  EXPECT_FALSE(p.confOk);
  EXPECT_EQ(p.sp, 0);
  EXPECT_FALSE(SpeedupPct(1000, 0));
  EXPECT_FALSE(SpeedupConfidence(1100, 1000, p));
}

TEST(SpeedupConfidence, IsTheDifferencePlusMinusTCritStdErrInPercentOfTheSlower) {
  const PairStats p = ComparePair(1050000, 12000, 1000000, 10000, 30, 0.01L);
  const auto ci = SpeedupConfidence(1050000, 1000000, p);
  ASSERT_TRUE(ci);
  const double margin = D(p.tCrit * p.diffStdErr) / 1000000 * 100;
  EXPECT_NEAR(D(ci->lowPct), 5.0 - margin, 1e-12);
  EXPECT_NEAR(D(ci->highPct), 5.0 + margin, 1e-12);
}

TEST(WelchSpeedupOf, UnequalCountsAndATwoSidedLevel) {
  // v1 = 100 / 10, v2 = 400 / 30: 31.6 degrees of freedom, 32 rounded; t(32) = 2.7385 at
  // 99 %, so the margin is 2.7385 x sqrt(23.33) = 13.23 of 1000.
  const auto w = WelchSpeedupOf(1050, 10, 10, 1000, 20, 30, 0.01L);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->df, 32);
  EXPECT_NEAR(D(w->speedupPct), 5.0, 1e-12);
  EXPECT_NEAR(D(w->lowPct), 5.0 - 1.3228, 1e-3);
  EXPECT_NEAR(D(w->highPct), 5.0 + 1.3228, 1e-3);
  EXPECT_FALSE(WelchSpeedupOf(1050, 10, 1, 1000, 20, 30, 0.01L));
  EXPECT_FALSE(WelchSpeedupOf(1050, 0, 10, 1000, 0, 30, 0.01L));
}

TEST(ResultValid, EveryTermMustHold) {
  EXPECT_TRUE(ResultValid(true, true, false, 60, true, true));
  EXPECT_FALSE(ResultValid(false, true, false, 60, true, true));
  EXPECT_FALSE(ResultValid(true, false, false, 60, true, true));
  EXPECT_FALSE(ResultValid(true, true, true, 60, true, true));
  EXPECT_FALSE(ResultValid(true, true, false, 59, true, true));
  EXPECT_FALSE(ResultValid(true, true, false, 60, false, true));
  EXPECT_FALSE(ResultValid(true, true, false, 60, true, false));
}

}  // namespace
}  // namespace korrimet
