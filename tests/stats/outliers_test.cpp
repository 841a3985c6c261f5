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
  // MAD 0, mean absolute deviation 5: the 130 scores 30 / (1.253314 x 5) = 4.79.
  EXPECT_EQ(FlagOutliers({100, 100, 100, 100, 100, 130}),
            (std::vector<bool>{false, false, false, false, false, true}));
  // Mean absolute deviation 2.33: the 110 scores 10 / (1.253314 x 2.33) = 3.42 and stays.
  EXPECT_EQ(FlagOutliers({100, 100, 100, 100, 110, 104}), (std::vector<bool>(6, false)));
}

// A median of fewer readings says too little: the 200 is far out in each of these, but
// flagged only from six readings on.
TEST(FlagOutliers, OnlyFromSixReadings) {
  EXPECT_EQ(FlagOutliers({100, 101, 200}), (std::vector<bool>(3, false)));
  EXPECT_EQ(FlagOutliers({100, 101, 99, 100, 200}), (std::vector<bool>(5, false)));
  EXPECT_EQ(FlagOutliers({100, 101, 99, 100, 102, 200}),
            (std::vector<bool>{false, false, false, false, false, true}));
}

TEST(FlagOutliers, NoneWithoutSpreadOrReadings) {
  EXPECT_EQ(FlagOutliers({7, 7, 7, 7, 7, 7, 7}), (std::vector<bool>(7, false)));
  EXPECT_TRUE(FlagOutliers({}).empty());
}

}  // namespace
}  // namespace korrimet
