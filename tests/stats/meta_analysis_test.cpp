#include "stats/meta_analysis.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

double D(Extended x) {
  return static_cast<double>(x);
}

// Three studies of 6, 6 and 10 rounds, worked by hand: inverse-variance weights 250,000,
// 111,111.1 and 62,500; Q = 9.0164 on 2 degrees of freedom, C = 237,705.
const std::vector<Estimate> kStudies = {
    {0.010L, 0.002L, 5, 6}, {0.005L, 0.003L, 5, 6}, {0.020L, 0.004L, 9, 10}};

TEST(MetaAnalysis, FixedEffectWeighsByRoundsOnWelchSatterthwaiteDegrees) {
  const Pooled p = FixedEffect(kStudies);
  EXPECT_NEAR(D(p.mean), 0.0131818182, 1e-10);
  EXPECT_NEAR(D(p.stdErr), 0.0020670576, 1e-10);
  EXPECT_EQ(p.df, 13);  // 13.81, rounded down
  EXPECT_EQ(p.tau2, 0);
}

TEST(MetaAnalysis, RandomEffectsTakeTheHartungKnappError) {
  const Pooled p = RandomEffects(kStudies);
  EXPECT_NEAR(D(p.tau2), 2.9517241e-5, 1e-12);
  EXPECT_NEAR(D(p.i2), 0.7781818, 1e-7);
  EXPECT_NEAR(D(p.mean), 0.0111558169, 1e-10);
  EXPECT_NEAR(D(p.stdErr), 0.0041988534, 1e-10);
  EXPECT_EQ(p.df, 2);
  EXPECT_TRUE(RandomEffectsLead(FixedEffect(kStudies), p, 0.05L));
}

TEST(MetaAnalysis, OneStudyGivesBackItsOwnInterval) {
  const Pooled one = RandomEffects({{0.01L, 0.002L, 4, 5}});
  EXPECT_EQ(one.mean, 0.01L);
  EXPECT_EQ(one.stdErr, 0.002L);
  EXPECT_EQ(one.df, 4);
  EXPECT_EQ(one.tau2, 0);
}

TEST(MetaAnalysis, StudiesThatAgreeTooWellLeadWithTheFixedEffect) {
  // Equal means: the Hartung-Knapp error is 0, narrower than the evidence allows.
  const std::vector<Estimate> same = {{0.01L, 0.002L, 5, 6}, {0.01L, 0.003L, 5, 6}};
  const Pooled random = RandomEffects(same);
  EXPECT_EQ(random.tau2, 0);
  EXPECT_EQ(random.i2, 0);
  EXPECT_FALSE(RandomEffectsLead(FixedEffect(same), random, 0.05L));
}

}  // namespace
}  // namespace korrimet
