#include "stats/anova.h"

#include <gtest/gtest.h>

#include <limits>

namespace korrimet {
namespace {

Extended OmnibusF(const PerfMatrix& m) {
  Extended sumX = 0, sumX2 = 0;
  for (const auto& row : m)
    for (Extended x : row) {
      sumX += x;
      sumX2 += x * x;
    }
  return ComputeOmnibusF(m, sumX, sumX2, static_cast<int>(m.size()), static_cast<int>(m[0].size()));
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

namespace korrimet {
namespace {

TEST(Confidence, WindowIndexToLevel) {
  EXPECT_EQ(LevelOf(ConfidenceAt(0)).alpha, 0.005L);
  EXPECT_EQ(LevelOf(ConfidenceAt(1)).alpha, 0.01L);
  EXPECT_EQ(LevelOf(ConfidenceAt(2)).alpha, 0.05L);
  EXPECT_EQ(LevelOf(ConfidenceAt(3)).alpha, 0.05L);
  EXPECT_EQ(LevelOf(ConfidenceAt(-1)).alpha, 0.05L);
  EXPECT_EQ(IndexOf(ConfidenceAt(-1)), -1);
  EXPECT_EQ(LevelOf(Confidence::k99_5).label, "99.5%");
}

TEST(Confidence, PercentTextToLevel) {
  EXPECT_EQ(ConfidenceOfPercent("99.5"), Confidence::k99_5);
  EXPECT_EQ(ConfidenceOfPercent("99"), Confidence::k99);
  EXPECT_EQ(ConfidenceOfPercent("95"), Confidence::k95);
  EXPECT_EQ(ConfidenceOfPercent("90"), Confidence::kNone);
  EXPECT_EQ(ConfidenceOfPercent(""), Confidence::kNone);
}

constexpr Confidence C0 = Confidence::k99_5, C1 = Confidence::k99, C2 = Confidence::k95;

TEST(EvaluateAnova, TwoBuildsPassWithoutAnF) {
  const AnovaVerdict v = EvaluateAnova(2, 3, 0, C1);
  EXPECT_TRUE(v.passed);
  EXPECT_FALSE(v.fCritical);
  EXPECT_FALSE(v.showVerdict);
  EXPECT_TRUE(v.copyTextEnabled);
  EXPECT_TRUE(v.copyImageEnabled);
}

TEST(EvaluateAnova, VerdictFollowsTheConfidence) {
  EXPECT_TRUE(EvaluateAnova(3, 3, 50, C1).passed);
  EXPECT_NEAR(static_cast<double>(*EvaluateAnova(3, 3, 50, C1).fCritical), 10.9248, 1e-4);
  EXPECT_TRUE(EvaluateAnova(3, 3, 8, C2).passed);
  EXPECT_FALSE(EvaluateAnova(3, 3, 8, C0).passed);
  EXPECT_TRUE(EvaluateAnova(3, 3, 8, C0).showVerdict);
  EXPECT_FALSE(EvaluateAnova(3, 3, 0, C2).passed);
  EXPECT_FALSE(EvaluateAnova(3, 3, std::numeric_limits<Extended>::quiet_NaN(), C2).passed);
}

TEST(EvaluateAnova, ButtonsAndPanel) {
  struct Case {
    int builds, runs;
    bool text, image, show;
  } cases[] = {{10, 3, true, false, true},
               {9, 3, true, true, true},
               {3, 2, false, false, false},
               {1, 5, false, false, false},
               {11, 1000, true, false, true}};
  for (const auto& c : cases) {
    const AnovaVerdict v = EvaluateAnova(c.builds, c.runs, 100, C1);
    EXPECT_EQ(v.copyTextEnabled, c.text) << c.builds << "x" << c.runs;
    EXPECT_EQ(v.copyImageEnabled, c.image) << c.builds << "x" << c.runs;
    EXPECT_EQ(v.showVerdict, c.show) << c.builds << "x" << c.runs;
  }
  EXPECT_FALSE(EvaluateAnova(3, 2, 0, C1).passed);  // no F below three tests: Failed
}

}  // namespace
}  // namespace korrimet
