#include "stats/outliers.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

TEST(FlagOutliers, ModifiedZScoreBeyondThreeAndAHalf) {
  // Median 100, MAD 1: the 60 scores 0.6745 x 40 = 27, the 102 only 1.35.
  EXPECT_EQ(FlagOutliers({100, 101, 99, 100, 102, 98, 100, 60}),
            (std::vector<bool>{false, false, false, false, false, false, false, true}));
}

TEST(FlagOutliers, MeanAbsoluteDeviationStandsInForAMadOfZero) {
  // MAD 0, mean absolute deviation 6: the 130 scores 30 / (1.253314 x 6) = 3.99.
  EXPECT_EQ(FlagOutliers({100, 100, 100, 100, 130}),
            (std::vector<bool>{false, false, false, false, true}));
  // Mean absolute deviation 2.8: the 110 scores 10 / (1.253314 x 2.8) = 2.85 and stays.
  EXPECT_EQ(FlagOutliers({100, 100, 100, 110, 104}), (std::vector<bool>(5, false)));
}

TEST(FlagOutliers, NoneWithoutSpreadOrReadings) {
  EXPECT_EQ(FlagOutliers({7, 7, 7}), (std::vector<bool>(3, false)));
  EXPECT_TRUE(FlagOutliers({}).empty());
}

}  // namespace
}  // namespace korrimet
