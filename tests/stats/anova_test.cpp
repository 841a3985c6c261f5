#include "stats/anova.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace korrimet {
namespace {

Extended OmnibusF(const PerfMatrix& m) {
  return ComputeOmnibusF(m, static_cast<int>(m.size()), static_cast<int>(m[0].size()));
}

// The textbook's two passes, kept apart from the code under test: means first, then the
// squared deviations about them.
Extended TwoPassF(const PerfMatrix& m) {
  const std::size_t k = m.size(), r = m[0].size();
  std::vector<Extended> means;
  Extended grand = 0;
  for (const auto& row : m) {
    Extended sum = 0;
    for (Extended x : row) sum += x;
    means.push_back(sum / r);
    grand += sum;
  }
  grand /= k * r;
  Extended between = 0, within = 0;
  for (std::size_t b = 0; b < k; ++b) {
    between += r * (means[b] - grand) * (means[b] - grand);
    for (Extended x : m[b]) within += (x - means[b]) * (x - means[b]);
  }
  return (between / (k - 1)) / (within / (k * r - k));
}

// builds x tests readings of about base: a spread of a few hundred per build and, per build,
// an offset of shift x its number.
PerfMatrix Readings(int builds, int tests, Extended base, int shift) {
  PerfMatrix m(builds, std::vector<Extended>(tests));
  unsigned state = 12345;
  for (int b = 0; b < builds; ++b)
    for (int t = 0; t < tests; ++t) {
      state = state * 1103515245u + 12345u;
      m[b][t] = base + static_cast<Extended>((state >> 16) % 500) + shift * b;
    }
  return m;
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

// The sums of squares about the means keep their precision however large the readings: the
// F of the same spread is the same at every magnitude, and identical builds give 0.
TEST(ComputeOmnibusF, KeepsPrecisionAtEveryMagnitude) {
  for (Extended base : {1e3L, 1e6L, 1e9L, 1e12L, 987654321.0L, 123456789.0L}) {
    for (int builds : {3, 11}) {
      const PerfMatrix differ = Readings(builds, 1000, base, 20);
      EXPECT_NEAR(static_cast<double>(OmnibusF(differ) / TwoPassF(differ)), 1.0, 1e-12)
          << static_cast<double>(base);
      const PerfMatrix identical(builds, Readings(1, 1000, base, 0)[0]);
      EXPECT_EQ(OmnibusF(identical), 0) << static_cast<double>(base) << " " << builds;
    }
  }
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

// Below three tests no F is computed, and no critical value either: below two rounds its
// degrees of freedom within the builds would be none or fewer.
TEST(EvaluateAnova, NoCriticalValueWithoutAnF) {
  const struct {
    int builds, runs;
    bool critical;
  } cases[] = {{3, 0, false}, {3, 1, false}, {3, 2, false}, {2, 5, false}, {3, 3, true}};
  for (const auto& c : cases)
    EXPECT_EQ(EvaluateAnova(c.builds, c.runs, 8, C1).fCritical.has_value(), c.critical)
        << c.builds << "x" << c.runs;
}

}  // namespace
}  // namespace korrimet
