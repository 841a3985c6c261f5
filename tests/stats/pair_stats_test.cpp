#include "stats/pair_stats.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

double D(Extended x) {
  return static_cast<double>(x);
}

TEST(ComparePair, WelchExample) {
  const PairStats p = ComparePair(1000000, 10000, 1050000, 12000, 30, 0.01L);
  ASSERT_TRUE(p.defined);
  EXPECT_EQ(p.WelchDf, 56);
  EXPECT_NEAR(D(p.Sp), 11045.4, 0.05);
  EXPECT_NEAR(D(p.DiffStdErr), 2851.9, 0.05);
  EXPECT_NEAR(D(p.WelchT), 17.53, 0.005);
  EXPECT_NEAR(D(p.TCrit), 2.9225, 0.0005);
  EXPECT_TRUE(p.ConfOk);
  EXPECT_NEAR(D(*SpeedupPct(1050000, 1000000)), 5.0, 1e-12);
  // Symmetric in the pair.
  const PairStats q = ComparePair(1050000, 12000, 1000000, 10000, 30, 0.01L);
  EXPECT_EQ(q.WelchDf, p.WelchDf);
  EXPECT_EQ(q.WelchT, p.WelchT);
  EXPECT_EQ(q.Sp, p.Sp);
}

TEST(ComparePair, SmallDifferenceIsNotSignificantUntilMoreTests) {
  const PairStats p = ComparePair(1000000, 10000, 1005000, 12000, 30, 0.01L);
  EXPECT_NEAR(D(p.WelchT), 1.753, 0.0005);
  EXPECT_FALSE(p.ConfOk);
  EXPECT_NEAR(D(*SpeedupPct(1005000, 1000000)), 0.5, 1e-12);

  const PairStats sixty = ComparePair(1000000, 10000, 1005000, 12000, 60, 0.05L);
  EXPECT_EQ(sixty.WelchDf, 114);
  EXPECT_NEAR(D(sixty.WelchT), 2.479, 0.0005);
  EXPECT_NEAR(D(sixty.TCrit), 2.2714, 0.0005);
  EXPECT_TRUE(sixty.ConfOk);
}

TEST(ComparePair, EqualAveragesAndOneSteadyBuild) {
  const PairStats equal = ComparePair(1000, 10, 1000, 12, 30, 0.01L);
  EXPECT_EQ(equal.WelchT, 0);
  EXPECT_FALSE(equal.ConfOk);
  EXPECT_EQ(*SpeedupPct(1000, 1000), 0);
  EXPECT_EQ(ComparePair(1000, 0, 1100, 30000, 10, 0.05L).WelchDf, 9);
}

TEST(ComparePair, UndefinedCasesSaySo) {
  const PairStats p = ComparePair(1000, 0, 1100, 0, 30, 0.01L);
  EXPECT_FALSE(p.defined);
  EXPECT_FALSE(p.ConfOk);
  EXPECT_EQ(p.Sp, 0);
  EXPECT_FALSE(SpeedupPct(1000, 0));
  EXPECT_FALSE(SpeedupConfidence(1100, 1000, p));
}

TEST(SpeedupConfidence, IsTheDifferencePlusMinusTCritStdErrInPercentOfTheSlower) {
  const PairStats p = ComparePair(1050000, 12000, 1000000, 10000, 30, 0.01L);
  const auto ci = SpeedupConfidence(1050000, 1000000, p);
  ASSERT_TRUE(ci);
  const double margin = D(p.TCrit * p.DiffStdErr) / 1000000 * 100;
  EXPECT_NEAR(D(ci->lowPct), 5.0 - margin, 1e-12);
  EXPECT_NEAR(D(ci->highPct), 5.0 + margin, 1e-12);
}

TEST(ResultValid, AllTermsInOrderStoppingAtTheFirstFalse) {
  int safeModeAsked = 0, vmAsked = 0;
  const auto safe = [&] { return ++safeModeAsked, true; };
  const auto notSafe = [&] { return ++safeModeAsked, false; };
  const auto noVm = [&] { return ++vmAsked, false; };
  EXPECT_TRUE(ResultValid(true, safe, noVm, 60, true, true));
  EXPECT_FALSE(ResultValid(true, safe, noVm, 59, true, true));
  EXPECT_FALSE(ResultValid(true, safe, noVm, 60, false, true));
  EXPECT_FALSE(ResultValid(true, safe, noVm, 60, true, false));
  EXPECT_FALSE(ResultValid(
      true, safe, [] { return true; }, 60, true, true));
  safeModeAsked = vmAsked = 0;
  EXPECT_FALSE(ResultValid(false, safe, noVm, 60, true, true));
  EXPECT_EQ(safeModeAsked, 0);
  EXPECT_FALSE(ResultValid(true, notSafe, noVm, 60, true, true));
  EXPECT_EQ(safeModeAsked, 1);
  EXPECT_EQ(vmAsked, 0);
}

}  // namespace
}  // namespace korrimet
