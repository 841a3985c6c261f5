// The confidence sequence against the closed form's published figures for a plain mean, and
// its promise checked by simulation: identical builds, watched at every round.
#include "stats/confidence_sequence.h"

#include <gtest/gtest.h>

#include <cmath>

#include "run_simulation.h"

namespace korrimet {
namespace {

// A plain mean of n rounds: information n on n - 1 degrees of freedom.
PlaceEstimate Mean(int n) {
  return {n, n - 1, 0, 1, static_cast<Extended>(n)};
}

TEST(ConfidenceSequence, MultipliersOfAPlainMean) {
  // sequential.md's c_n (g = 1), and Student's t at 30 rounds beside them.
  const struct {
    double alpha;
    int n;
    double anytime, fixed;
  } cases[] = {
      {0.05, 10, 3.87, 2.26}, {0.05, 30, 3.35, 2.05}, {0.05, 100, 3.35, 1.98},
      {0.01, 10, 5.27, 3.25}, {0.01, 30, 4.00, 2.76}, {0.01, 100, 3.85, 2.63},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.alpha) + " at " + std::to_string(c.n));
    const auto anytime = AnytimeMultiplier(Mean(c.n), static_cast<Extended>(c.alpha));
    ASSERT_TRUE(anytime);
    EXPECT_EQ(std::round(static_cast<double>(*anytime) * 100) / 100, c.anytime);
    const double fixed = static_cast<double>(FixedMultiplier(Mean(c.n), c.alpha));
    EXPECT_EQ(std::round(fixed * 100) / 100, c.fixed);
  }
}

TEST(ConfidenceSequence, NoBoundUntilTheMixtureCanReachOneOverAlpha) {
  // With 2 rounds (1 df), (1/alpha)^1 (1 + 2)^(1/2) is above 1 + 2: no mu0 can be ruled out;
  // at 95 % the first bound comes with the fifth round.
  EXPECT_FALSE(AnytimeMultiplier(Mean(2), 0.05L));
  EXPECT_FALSE(AnytimeMultiplier(Mean(4), 0.05L));
  EXPECT_FALSE(AnytimeMultiplier(Mean(1), 0.05L));
  EXPECT_FALSE(AnytimeMultiplier(Mean(10), 0));
  EXPECT_FALSE(AnytimeMultiplier(Mean(10), 1));
  EXPECT_FALSE(AnytimeMultiplier(Mean(10), 0.05L, 0));
  EXPECT_TRUE(AnytimeMultiplier(Mean(5), 0.05L));
}

TEST(ConfidenceSequence, AWatchedRunOfIdenticalBuildsRarelyEverExcludesZero) {
  // Two identical builds in Williams's order, the first place 5 % slower, watched at every
  // round up to 100: the share of runs whose sequence ever left out 0.
  constexpr int kRuns = 2000, kRounds = 100;
  constexpr double kAlpha = 0.05;
  test::Machine machine;
  machine.firstPlace = std::log(0.95L);
  std::mt19937_64 random(20261217);
  int excluded = 0;
  for (int i = 0; i < kRuns; ++i) {
    const auto run = test::Simulate(machine, test::Order::kBalanced, 2, kRounds, random);
    const auto rows = test::PairRounds(run, 1, 0, kRounds);
    for (int n = 1; n <= kRounds; ++n) {
      const auto e = EstimateWithPlaces({rows.begin(), rows.begin() + n});
      const auto c = e ? AnytimeMultiplier(*e, kAlpha) : std::nullopt;
      if (c && std::fabs(e->meanLog) > *c * e->stdErrLog) {
        ++excluded;
        break;
      }
    }
  }
  const double share = static_cast<double>(excluded) / kRuns;
  EXPECT_LE(share, kAlpha + 2 * std::sqrt(kAlpha * (1 - kAlpha) / kRuns)) << share;
}

}  // namespace
}  // namespace korrimet
