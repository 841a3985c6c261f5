// The verdict against a computation of its own: the mean log ratio with Boost's Student t.
#include "stats/verdict.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>

#include "stats/confidence_sequence.h"

namespace korrimet {
namespace {

using Readings = std::vector<std::int64_t>;

struct Expected {
  double speedupPct, lowPct, highPct;
};

// The paired interval in percent, two-sided at 1 - alpha.
Expected Reference(const Readings& build, const Readings& against, double alpha) {
  // One reading for each side per round is assumed, so build and against must be of equal length;
  // the loops index both by the same r.
  const std::size_t n = build.size();
  double mean = 0, squares = 0;
  for (std::size_t r = 0; r < n; ++r)
    mean += std::log(static_cast<double>(build[r]) / static_cast<double>(against[r]));
  // The mean must be complete before the second pass, which measures each round's distance from
  // it.
  mean /= static_cast<double>(n);
  for (std::size_t r = 0; r < n; ++r) {
    const double d =
        std::log(static_cast<double>(build[r]) / static_cast<double>(against[r])) - mean;
    squares += d * d;
  }
  // The first division gives the sample variance and the second the variance of the mean. With one
  // round n - 1 would be 0, so callers pass at least two.
  const double stdErr = std::sqrt(squares / static_cast<double>(n - 1) / static_cast<double>(n));
  const boost::math::students_t t(static_cast<double>(n - 1));
  // The error is split over both tails: alpha 0.01 asks for the 0.995 quantile, with one degree of
  // freedom fewer than there are rounds.
  const double margin = boost::math::quantile(t, 1 - alpha / 2) * stdErr;
  // A log ratio becomes a percentage: 0.02 gives about 2.02. The margin is added before this step,
  // so the bounds are not symmetric about the speedup in percent.
  const auto pct = [](double x) { return (std::exp(x) - 1) * 100; };
  return {pct(mean), pct(mean - margin), pct(mean + margin)};
}

TEST(Verdict, AgreesWithAStudentIntervalOnTheMeanLogRatio) {
  // A higher reading counts as faster, so 1020 against 1000 is a gain. In the drift case the
  // readings run from 881 to 1320, yet the ratios stay near 1.1; only pairing by round makes that
  // a clear result at 0.01.
  const struct {
    const char* name;
    Readings build, against;
    double alpha;
    Outcome outcome;
  } cases[] = {
      {"faster", {1020, 1031, 1019, 1024}, {1000, 1010, 1001, 998}, 0.01, Outcome::kFaster},
      {"slower", {970, 985, 962, 975, 980}, {1000, 1012, 990, 1003, 1001}, 0.05, Outcome::kSlower},
      {"no clear difference",
       {1004, 991, 1010},
       {1000, 1000, 1000},
       0.005,
       Outcome::kNoClearDifference},
      {"drift shared by the round",
       {1100, 881, 1320, 990},
       {1000, 800, 1200, 900},
       0.01,
       Outcome::kFaster},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto v = VerdictOf(c.build, c.against, static_cast<Extended>(c.alpha), 1);
    // Stops here when there is no verdict, because the lines below dereference it.
    ASSERT_TRUE(v);
    const Expected e = Reference(c.build, c.against, c.alpha);
    EXPECT_EQ(v->outcome, c.outcome);
    EXPECT_EQ(v->paired.rounds, static_cast<int>(c.build.size()));
    EXPECT_NEAR(static_cast<double>(v->paired.level), 1 - c.alpha, 1e-15);
    EXPECT_NEAR(static_cast<double>(v->paired.speedupPct), e.speedupPct, 1e-9);
    // The bounds have a wider tolerance than the speedup because they also depend on the t
    // quantile, which the two sides obtain separately.
    EXPECT_NEAR(static_cast<double>(v->paired.lowPct), e.lowPct, 1e-7);
    EXPECT_NEAR(static_cast<double>(v->paired.highPct), e.highPct, 1e-7);
    // Half the distance between the two percent bounds, which differs from the margin on the log
    // scale.
    EXPECT_NEAR(static_cast<double>(v->HalfWidthPct()), (e.highPct - e.lowPct) / 2, 1e-7);
    EXPECT_GT(v->paired.lowPct, -100);
  }
}

TEST(Verdict, NoneBeforeThreeRounds) {
  EXPECT_FALSE(VerdictOf({1020, 1030}, {1000, 1000}, 0.01L, 1));
  // Three rounds are given here, but a reading of 0 makes a ratio with no finite logarithm, so
  // there is still no verdict.
  EXPECT_FALSE(VerdictOf({1020, 1030, 0}, {1000, 1000, 1000}, 0.01L, 1));
}

TEST(Verdict, IdenticalReadingsShowNoDifferenceAndReachAnyTarget) {
  // Each ratio is 1 and its logarithm exactly 0, so mean and spread vanish and the interval has no
  // width. That is why the bounds can be compared exactly and the fewest rounds allowed are
  // enough.
  const auto v = VerdictOf({1000, 1010, 990}, {1000, 1010, 990}, 0.01L, 0.1L);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->outcome, Outcome::kNoClearDifference);
  EXPECT_EQ(v->paired.lowPct, 0);
  EXPECT_EQ(v->paired.highPct, 0);
  EXPECT_TRUE(v->TargetReached());
  EXPECT_EQ(v->roundsForTarget, kVerdictMinRounds);
}

TEST(Verdict, RoundsForTheTargetAtTheSpreadSeen) {
  const Readings build = {1004, 991, 1010, 998, 1003}, against = {1000, 1000, 1000, 1000, 1000};
  // With these readings a target of 2.0 falls just at the rounds taken: the half width is about
  // 2.08 at four rounds and 1.47 at five. The two smaller targets need more than five.
  for (double target : {0.5, 0.25, 2.0}) {
    const auto v = VerdictOf(build, against, 0.01L, static_cast<Extended>(target));
    ASSERT_TRUE(v);
    // The fewest rounds whose interval, at the mean and spread seen, is within the target.
    double mean = 0, squares = 0;
    for (std::size_t r = 0; r < build.size(); ++r) mean += std::log(build[r] / 1000.0);
    mean /= 5;
    for (std::size_t r = 0; r < build.size(); ++r)
      squares += std::pow(std::log(build[r] / 1000.0) - mean, 2);
    // Five readings leave four degrees of freedom for the spread.
    const double sd = std::sqrt(squares / 4);
    // The search starts at the fewest rounds a verdict can have, so a generous target cannot give
    // a smaller answer.
    int n = 3;
    for (;; ++n) {
      const double t = boost::math::quantile(boost::math::students_t(n - 1.0), 0.995);
      // Half of exp(mean + m) - exp(mean - m) is exp(mean) * sinh(m), so this is the half width in
      // percent for a log margin m. Both t and the standard error shrink as n grows, so the first
      // n that fits is the smallest.
      if (std::exp(mean) * std::sinh(t * sd / std::sqrt(n)) * 100 <= target) break;
    }
    EXPECT_EQ(v->roundsForTarget, n) << target;
    EXPECT_EQ(v->TargetReached(), n <= 5) << target;
  }
}

TEST(Verdict, RotatedPlacesPairWholeRotations) {
  // Build 2 runs first in odd rounds, where a run is 5 % slower: the rotation cancels it.
  const Readings build = {950, 1000, 951, 1000, 949, 1000, 950};
  // In the first rotation the ratios 950/1000 and 1000/950 multiply to 1, so their logs add up to
  // 0. Taken singly, the rounds would swing by about 5 % each way.
  const Readings against = {1000, 950, 1000, 950, 1000, 951, 1000};
  const auto v = VerdictOf(build, against, 0.01L, 0.5L, 2);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->paired.rounds, 6);  // the last, incomplete rotation is left out
  // A unit is one rotation of two rounds, so six rounds give three independent values for the
  // interval.
  EXPECT_EQ(v->paired.units, 3);
  EXPECT_EQ(v->outcome, Outcome::kNoClearDifference);
  ASSERT_TRUE(v->roundsForTarget);
  EXPECT_EQ(*v->roundsForTarget % 2, 0);  // whole rotations
  // Three rounds hold just one whole rotation, and a single unit shows no spread.
  EXPECT_FALSE(VerdictOf({950, 1000, 951}, {1000, 950, 1000}, 0.01L, 0.5L, 2));
}

// A bound must lie strictly beyond 0 to count; a bound of exactly 0 does not.
TEST(Verdict, OutcomeOfAnIntervalThatTouchesZeroIsNoClearDifference) {
  EXPECT_EQ(OutcomeOf(0, 1), Outcome::kNoClearDifference);
  EXPECT_EQ(OutcomeOf(-1, 0), Outcome::kNoClearDifference);
  EXPECT_EQ(OutcomeOf(0.001L, 1), Outcome::kFaster);
  EXPECT_EQ(OutcomeOf(-1, -0.001L), Outcome::kSlower);
}

// The rounds of a pair as an estimate whose places never vary.
PlaceEstimate EstimateOf(const Readings& build, const Readings& against) {
  std::vector<PairRound> rows;
  for (std::size_t r = 0; r < build.size(); ++r)
    rows.push_back({std::log(Extended(build[r]) / Extended(against[r])), 2, 1});
  // Dereferenced without a check, so the readings must have enough rounds for an estimate; the
  // callers here pass four or more.
  return *EstimateWithPlaces(rows);
}

// Two routes to one answer: the estimate made from log ratios and places must give what VerdictOf
// gives from the raw readings, down to the planned rounds.
TEST(VerdictOfEstimate, FixedIsThePairedVerdictWherePlacesNeverVary) {
  const struct {
    Readings build, against;
    double alpha, target;
  } cases[] = {
      {{1020, 1031, 1019, 1024}, {1000, 1010, 1001, 998}, 0.01, 1},
      {{970, 985, 962, 975, 980}, {1000, 1012, 990, 1003, 1001}, 0.05, 0.5},
      {{1004, 991, 1010, 998, 1003}, {1000, 1000, 1000, 1000, 1000}, 0.01, 0.25},
      {{1100, 881, 1320, 990}, {1000, 800, 1200, 900}, 0.005, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    const auto alpha = static_cast<Extended>(c.alpha), target = static_cast<Extended>(c.target);
    const auto v =
        VerdictOfEstimate(EstimateOf(c.build, c.against), alpha, target, IntervalMethod::kFixed);
    const auto paired = VerdictOf(c.build, c.against, alpha, target);
    ASSERT_TRUE(v && paired);
    EXPECT_EQ(v->outcome, paired->outcome);
    EXPECT_EQ(v->method, IntervalMethod::kFixed);
    // With constant places only the mean is estimated, which costs one degree of freedom: four
    // rounds leave three.
    EXPECT_EQ(v->df, static_cast<int>(c.build.size()) - 1);
    EXPECT_EQ(v->df, paired->df);
    EXPECT_EQ(v->paired.rounds, paired->paired.rounds);
    EXPECT_EQ(v->paired.units, paired->paired.units);
    EXPECT_NEAR(static_cast<double>(v->paired.level), 1 - c.alpha, 1e-15);
    EXPECT_NEAR(static_cast<double>(v->paired.speedupPct),
                static_cast<double>(paired->paired.speedupPct), 1e-12);
    EXPECT_NEAR(static_cast<double>(v->paired.lowPct), static_cast<double>(paired->paired.lowPct),
                1e-12);
    EXPECT_NEAR(static_cast<double>(v->paired.highPct), static_cast<double>(paired->paired.highPct),
                1e-12);
    EXPECT_EQ(v->roundsForTarget, paired->roundsForTarget);
  }
}

TEST(VerdictOfEstimate, AnytimeIsTheConfidenceSequenceAndPlansItsOwnRounds) {
  const Readings build = {1012, 1003, 1010, 1018, 1007, 1011, 1006, 1015};
  const Readings against(build.size(), 1000);
  const PlaceEstimate e = EstimateOf(build, against);
  const auto anytime = VerdictOfEstimate(e, 0.05L, 0.25L, IntervalMethod::kAnytime);
  const auto fixed = VerdictOfEstimate(e, 0.05L, 0.25L, IntervalMethod::kFixed);
  ASSERT_TRUE(anytime && fixed);
  EXPECT_EQ(anytime->method, IntervalMethod::kAnytime);
  // The expected margin is built on the log scale from the multiplier and the standard error, then
  // turned into percent with expm1 for each bound.
  const Extended half = *AnytimeMultiplier(e, 0.05L) * e.stdErrLog;
  EXPECT_NEAR(static_cast<double>(anytime->paired.lowPct),
              static_cast<double>(std::expm1(e.meanLog - half) * 100), 1e-12);
  EXPECT_NEAR(static_cast<double>(anytime->paired.highPct),
              static_cast<double>(std::expm1(e.meanLog + half) * 100), 1e-12);
  // The price of an interval that holds at each look is width, so the same data must give a wider
  // one than the fixed method.
  EXPECT_GT(anytime->HalfWidthPct(), fixed->HalfWidthPct());
  // The fewest rounds whose sequence, at the mean and spread seen, is within the target.
  const auto halfAt = [&](int n) {
    // The standard error seen at eight rounds is rescaled by the square root of 8 / n, so 32
    // rounds would halve it. The degrees of freedom follow n too, since the multiplier is asked
    // for anew at each n.
    const PlaceEstimate at{n, n - 1, e.meanLog, e.stdErrLog * std::sqrt(8.0L / n),
                           static_cast<Extended>(n)};
    return std::exp(e.meanLog) * std::sinh(*AnytimeMultiplier(at, 0.05L) * at.stdErrLog) * 100;
  };
  ASSERT_TRUE(anytime->roundsForTarget && fixed->roundsForTarget);
  const int n = *anytime->roundsForTarget;
  EXPECT_LE(halfAt(n), 0.25L);
  // Together with the line before, this proves n is the smallest: n fits the target and one round
  // fewer does not.
  EXPECT_GT(halfAt(n - 1), 0.25L);
  EXPECT_GT(n, *fixed->roundsForTarget);
}

TEST(VerdictOfEstimate, NoneWithOneDegreeOfFreedomOrBeforeTheSequenceHasABound) {
  // Three rounds, but only one degree of freedom left, which is too few even for the fixed method.
  const PlaceEstimate oneDf{3, 1, 0.01L, 0.001L, 3};
  EXPECT_FALSE(VerdictOfEstimate(oneDf, 0.05L, 1, IntervalMethod::kFixed));
  // The same estimate is used with both methods, so the difference in result comes from the method
  // alone.
  const PlaceEstimate fourRounds{4, 3, 0.01L, 0.001L, 4};
  EXPECT_TRUE(VerdictOfEstimate(fourRounds, 0.05L, 1, IntervalMethod::kFixed));
  EXPECT_FALSE(VerdictOfEstimate(fourRounds, 0.05L, 1, IntervalMethod::kAnytime));
}

TEST(Decided, FasterSlowerOrWithinTheMargin) {
  // A result is decided when the interval clears 0 or when it lies wholly within the margin on
  // both sides; either bound beyond the margin is enough to leave it open.
  const struct {
    double lowPct, highPct;
    bool decided;
  } cases[] = {
      {0.1, 2, true},      // faster
      {-2, -0.1, true},    // slower
      {-0.4, 0.5, true},   // within +-0.5 %
      {-0.5, 0.6, false},  // could be 0.6 % faster
      {-0.6, 0.2, false},  // could be 0.6 % slower
      {0, 1, false},       // touches 0, wider than the margin
  };
  for (const auto& c : cases) {
    Verdict v;
    v.paired.lowPct = c.lowPct;
    v.paired.highPct = c.highPct;
    // The outcome is derived from the same bounds, so the two cannot contradict each other in a
    // case.
    v.outcome = OutcomeOf(c.lowPct, c.highPct);
    EXPECT_EQ(Decided(v, 0.5L), c.decided) << c.lowPct << " to " << c.highPct;
  }
}

}  // namespace
}  // namespace korrimet
