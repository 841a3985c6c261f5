/*
 * Checks the comparison of two builds in two forms: ComparePair works from averages, deviations
 * and a shared count, WelchLogSpeedupOf from the logs of the single readings. SpeedupConfidence
 * takes a PairStats from ComparePair and turns its tCrit and diffStdErr into an interval in
 * percent, or gives none when that result is undefined. The expected figures are worked by hand or
 * taken from Boost. ResultValid is checked on its own, from flags and a count.
 */
#include "stats/pair_stats.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>

namespace korrimet {
namespace {

double D(Extended x) {
  return static_cast<double>(x);
}

TEST(ComparePair, WelchExample) {
  // By hand: the squared deviations add up to 2.44e8, so sp = sqrt(2.44e8 / 2) = 11045.4,
  // diffStdErr = sqrt(2.44e8 / 30) = 2851.9 and t = 50000 / 2851.9 = 17.53. Welch's degrees are 29
  // x 2.44^2 / (1 + 1.44^2) = 56.17, rounded down.
  const PairStats p = ComparePair(1000000, 10000, 1050000, 12000, 30, 0.01L);
  ASSERT_TRUE(p.defined);
  EXPECT_EQ(p.welchDf, 56);
  EXPECT_NEAR(D(p.sp), 11045.4, 0.05);
  EXPECT_NEAR(D(p.diffStdErr), 2851.9, 0.05);
  EXPECT_NEAR(D(p.welchT), 17.53, 0.005);
  // This value leaves 0.0025 in each tail, so for alpha 0.01 the two-sided level in effect is
  // 0.005; at 0.01 itself 56 degrees would give about 2.667.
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

  // Twice the tests bring the standard error down to 2016.6 and t up to 2.479. The looser alpha
  // matters too: at 0.01 the critical value would still be about 2.86.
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
  // A build without spread adds nothing to Welch's formula, which then gives the other build's r -
  // 1 = 9.
  EXPECT_EQ(ComparePair(1000, 0, 1100, 30000, 10, 0.05L).welchDf, 9);
}

// Equal deviations give Welch's df = 2 (r - 1) at any count, also where r^2 (r - 1) is
// beyond 32 bits, as a merge of long runs reaches.
TEST(ComparePair, DegreesOfFreedomHoldForManyTests) {
  // 1290 and 1291 stand on either side of the signed 32-bit limit of 2147483647: r^2 (r - 1) is
  // 2145024900 for the first and 2150018490 for the second.
  for (int r : {30, 1290, 1291, 5000, 20000}) {
    const PairStats p = ComparePair(1000000, 10000, 1005000, 10000, r, 0.01L);
    EXPECT_EQ(p.welchDf, 2 * (r - 1)) << r;
    EXPECT_NEAR(D(p.welchT), 5000 / (10000 * std::sqrt(2.0 / r)), 1e-9) << r;
  }
}

TEST(ComparePair, UndefinedCasesSaySo) {
  // Without spread in either build the standard error is 0 and t has no value, however far apart
  // the averages are.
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
  // Percent of the second speed, the slower one: 2.9225 x 2851.9 / 1000000 is a margin of about
  // 0.83.
  const double margin = D(p.tCrit * p.diffStdErr) / 1000000 * 100;
  EXPECT_NEAR(D(ci->lowPct), 5.0 - margin, 1e-12);
  EXPECT_NEAR(D(ci->highPct), 5.0 + margin, 1e-12);
}

TEST(WelchLogSpeedupOf, WelchOnTheLogsOfTheReadings) {
  const std::vector<std::int64_t> over = {1050, 1060, 1040, 1055};
  const std::vector<std::int64_t> under = {1000, 1020, 980, 1010, 990, 1000};
  // The same test by hand: Welch-Satterthwaite degrees of freedom, rounded down, and Boost's t.
  const auto moments = [](const std::vector<std::int64_t>& x) {
    // Gives the mean log and the squared standard error of that mean. The mean has to be complete
    // before the deviations are taken, hence two passes.
    double mean = 0, squares = 0;
    for (auto v : x) mean += std::log(static_cast<double>(v)) / static_cast<double>(x.size());
    for (auto v : x) squares += std::pow(std::log(static_cast<double>(v)) - mean, 2);
    return std::pair{mean,
                     squares / static_cast<double>(x.size() - 1) / static_cast<double>(x.size())};
  };
  const auto [m1, v1] = moments(over);
  const auto [m2, v2] = moments(under);
  // The 3 and 5 are one less than the 4 and 6 readings; change them along with the lists above.
  const int df = static_cast<int>(std::floor((v1 + v2) * (v1 + v2) / (v1 * v1 / 3 + v2 * v2 / 5)));
  const double margin =
      boost::math::quantile(boost::math::students_t(df), 0.995) * std::sqrt(v1 + v2);
  const auto w = WelchLogSpeedupOf(over, under, 0.01L);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->df, df);
  EXPECT_NEAR(D(w->speedupPct), (std::exp(m1 - m2) - 1) * 100, 1e-9);
  EXPECT_NEAR(D(w->lowPct), (std::exp(m1 - m2 - margin) - 1) * 100, 1e-7);
  EXPECT_NEAR(D(w->highPct), (std::exp(m1 - m2 + margin) - 1) * 100, 1e-7);
  // On the log scale a wide interval stays above -100 %.
  const auto wide = WelchLogSpeedupOf({10, 1000, 100000}, {1000, 1010, 990}, 0.01L);
  ASSERT_TRUE(wide);
  EXPECT_GT(wide->lowPct, -100);
  // No interval without a variance (a single reading), with a standard error of 0 (no spread on
  // either side) or without a logarithm (a reading of 0).
  EXPECT_FALSE(WelchLogSpeedupOf({1050}, under, 0.01L));
  EXPECT_FALSE(WelchLogSpeedupOf({1050, 1050}, {1000, 1000}, 0.01L));
  EXPECT_FALSE(WelchLogSpeedupOf({1050, 0}, under, 0.01L));
}

TEST(ResultValid, EveryTermMustHold) {
  // The passing case; each line after it changes one argument. The third flag has to be false, and
  // 60 is the lowest count that passes, since 59 fails.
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
