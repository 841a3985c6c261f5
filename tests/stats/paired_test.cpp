#include "stats/paired.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korrimet {
namespace {

double D(Extended x) {
  return static_cast<double>(x);
}

TEST(PairedByRound, MeanLogRatioWithAStudentInterval) {
  // Log ratios ln 1.02, ln 1.01, ln 1.03; t = 9.9248 for 2 degrees of freedom at 99 %.
  const auto p = PairedByRound({102, 101, 103}, {100, 100, 100}, 0.01L);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->rounds, 3);
  EXPECT_NEAR(D(p->speedupPct), 1.9967319, 1e-6);
  EXPECT_NEAR(D(p->lowPct), -3.5754160, 1e-5);
  EXPECT_NEAR(D(p->highPct), 7.8908810, 1e-5);
  EXPECT_NEAR(D(p->level), 0.99, 1e-15);
}

TEST(PairedByRound, DriftSharedByTheRoundDropsOut) {
  // Both builds slow down together round by round; the ratio stays 1.1.
  const auto p = PairedByRound({1100, 880, 1320, 990}, {1000, 800, 1200, 900}, 0.05L);
  ASSERT_TRUE(p);
  EXPECT_NEAR(D(p->speedupPct), 10.0, 1e-9);
  EXPECT_NEAR(D(p->HalfWidthPct()), 0.0, 1e-9);
}

TEST(PairedByRound, NeedsTwoRoundsOfPositiveReadings) {
  EXPECT_FALSE(PairedByRound({100}, {100}, 0.01L));
  EXPECT_FALSE(PairedByRound({100, 0}, {100, 100}, 0.01L));
  EXPECT_EQ(PairedByRound({100, 101, 102}, {100, 100}, 0.01L)->rounds, 2);  // rounds both have
}

TEST(PairedByRound, ARotationIsOneUnitSoThatAPlacesEffectCancels) {
  // The first build is 10 % faster wherever it stands in place 1 (odd rounds); the two
  // builds are the same. Round by round that looks like +10 % and -9 %; over each rotation
  // of two rounds it is exactly 0. The seventh round, a rotation begun, is left out.
  const std::vector<std::int64_t> a = {110, 100, 110, 100, 110, 100, 110};
  const std::vector<std::int64_t> b = {100, 110, 100, 110, 100, 110, 100};
  const auto p = PairedByRound(a, b, 0.01L, 2);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->rounds, 6);
  EXPECT_EQ(p->units, 3);
  EXPECT_NEAR(D(p->speedupPct), 0, 1e-12);
  EXPECT_NEAR(D(p->HalfWidthPct()), 0, 1e-12);
  EXPECT_GT(D(PairedByRound(a, b, 0.01L)->HalfWidthPct()), 5);  // round by round: wide

  // Two rotations with a spread of their own: Student t on 1 degree of freedom.
  const auto q = PairedByRound({112, 101, 113, 100}, {100, 110, 100, 111}, 0.05L, 2);
  ASSERT_TRUE(q);
  const double u1 = (std::log(1.12) + std::log(101.0 / 110)) / 2;
  const double u2 = (std::log(1.13) + std::log(100.0 / 111)) / 2;
  const double mean = (u1 + u2) / 2, se = std::fabs(u1 - u2) / 2;
  EXPECT_EQ(q->units, 2);
  EXPECT_NEAR(D(q->meanLog), mean, 1e-12);
  EXPECT_NEAR(D(q->stdErrLog), se, 1e-12);
  EXPECT_NEAR(D(q->lowPct), (std::exp(mean - 12.7062047 * se) - 1) * 100, 1e-5);
  EXPECT_FALSE(PairedByRound({112, 101, 113}, {100, 110, 100}, 0.05L, 2));  // one rotation
}

}  // namespace
}  // namespace korrimet
