#include "stats/anova.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

Extended OmnibusF(const PerfMatrix& m) {
  Extended sumX = 0, sumX2 = 0;
  for (const auto& row : m)
    for (Extended x : row) {
      sumX += x;
      sumX2 += x * x;
    }
  return ComputeOmnibusF(m, sumX, sumX2, static_cast<int>(m.size()),
                         static_cast<int>(m[0].size()));
}

TEST(ComputeOmnibusF, ThreeBuildsExample) {
  EXPECT_NEAR(static_cast<double>(OmnibusF({{100, 101, 99}, {110, 111, 109}, {100, 102, 98}})),
              50.0, 1e-12);
}

TEST(ComputeOmnibusF, IdenticalReadingsGiveZero) {
  EXPECT_EQ(OmnibusF({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}), 0);
}

// Readings of real size: the sums subtract large, nearly equal terms, which in double
// precision would lose the within-builds sum of squares.
TEST(ComputeOmnibusF, KeepsPrecisionForMillionsOfNodesPerSecond) {
  PerfMatrix m = {{10000100, 10000101, 10000099},
                  {10000110, 10000111, 10000109},
                  {10000100, 10000102, 10000098}};
  EXPECT_NEAR(static_cast<double>(OmnibusF(m)), 50.0, 1e-3);
}

}  // namespace
}  // namespace korrimet
