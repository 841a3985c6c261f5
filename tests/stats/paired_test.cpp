#include "stats/paired.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korrimet
