#include "stats/meta_analysis.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

double D(Extended x) {
  return static_cast<double>(x);
}

// Three studies, worked by hand: weights 250,000, 111,111.1 and 62,500; Q = 9.0164 on 2
// degrees of freedom, C = 237,705.
const std::vector<Estimate> kStudies = {{0.010L, 0.002L}, {0.005L, 0.003L}, {0.020L, 0.004L}};

TEST(MetaAnalysis, FixedEffectWeighsByInverseVariance) {
  const Pooled p = FixedEffect(kStudies);
  EXPECT_NEAR(D(p.mean), 0.0101639344, 1e-10);
  EXPECT_NEAR(D(p.stdErr), 0.0015364426, 1e-10);
  EXPECT_EQ(p.tau2, 0);
}

TEST(MetaAnalysis, DerSimonianLairdAddsTheSpreadBetweenStudies) {
  const Pooled p = RandomEffects(kStudies);
  EXPECT_NEAR(D(p.tau2), 2.9517241e-5, 1e-12);
  EXPECT_NEAR(D(p.i2), 0.7781818, 1e-7);
  EXPECT_NEAR(D(p.mean), 0.0111558169, 1e-10);
  EXPECT_NEAR(D(p.stdErr), 0.0035859231, 1e-10);
}

TEST(MetaAnalysis, AgreeingStudiesOrOneStudyHaveNoSpread) {
  const Pooled same = RandomEffects({{0.01L, 0.002L}, {0.01L, 0.003L}});
  EXPECT_EQ(same.tau2, 0);
  EXPECT_EQ(same.i2, 0);
  const Pooled one = RandomEffects({{0.01L, 0.002L}});
  EXPECT_NEAR(D(one.mean), 0.01, 1e-15);
  EXPECT_NEAR(D(one.stdErr), 0.002, 1e-15);
  EXPECT_EQ(one.tau2, 0);
}

}  // namespace
}  // namespace korrimet
