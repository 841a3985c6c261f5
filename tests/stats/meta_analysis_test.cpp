#include "stats/meta_analysis.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

double D(Extended x) {
  return static_cast<double>(x);
}

// Three studies of 6, 6 and 10 rounds, worked by hand: inverse-variance weights 250,000,
// 111,111.1 and 62,500; Q = 9.0164 on 2 degrees of freedom, C = 237,705. Their plain mean is
// 0.0116667 and the variance of one about it 5.8333e-5.
const std::vector<Estimate> kStudies = {
    {0.010L, 0.002L, 5, 6}, {0.005L, 0.003L, 5, 6}, {0.020L, 0.004L, 9, 10}};

TEST(MetaAnalysis, FixedEffectWeighsByRoundsOnWelchSatterthwaiteDegrees) {
  const Pooled p = FixedEffect(kStudies);
  EXPECT_NEAR(D(p.mean), 0.0131818182, 1e-10);
  EXPECT_NEAR(D(p.stdErr), 0.0020670576, 1e-10);
  EXPECT_EQ(p.df, 13);  // 13.81, rounded down
}

// The degrees of freedom of one study, or of studies alike, are whole however the sum's
// parts round: the merge of one file is that file's own interval.
TEST(MetaAnalysis, WholeDegreesOfFreedomStayWhole) {
  for (const Extended stdErr : {0.0010226404L, 0.0006525819L, 0.0008934926L, 0.3L, 1e-7L})
    for (const int df : {2, 3, 5, 11, 19}) {
      const Estimate one{0.01L, stdErr, df, Extended(df + 1)};
      EXPECT_EQ(FixedEffect({one}).df, df) << D(stdErr);
      EXPECT_EQ(FixedEffect({one}).stdErr, stdErr);
      EXPECT_EQ(FixedEffect({one, one, one}).df, 3 * df) << D(stdErr);
    }
}

TEST(MetaAnalysis, TheMeanOverStudiesAndTheNextStudyRestOnTheirSpread) {
  const Pooled mean = MeanOverStudies(kStudies);
  EXPECT_NEAR(D(mean.mean), 0.0116666667, 1e-10);
  EXPECT_NEAR(D(mean.stdErr), 0.0044095855, 1e-10);  // sqrt(5.8333e-5 / 3)
  EXPECT_EQ(mean.df, 2);
  const Pooled next = NextStudy(kStudies);
  EXPECT_EQ(next.mean, mean.mean);
  EXPECT_NEAR(D(next.stdErr), 0.0088191710, 1e-10);  // sqrt(5.8333e-5 x 4 / 3)
  EXPECT_EQ(next.df, 2);
}

TEST(MetaAnalysis, SpreadBetweenStudiesByDerSimonianLaird) {
  const Heterogeneity h = Between(kStudies);
  EXPECT_NEAR(D(h.tau2), 2.9517241e-5, 1e-12);
  EXPECT_NEAR(D(h.i2), 0.7781818, 1e-7);
  // Studies that agree more closely than their errors let one expect spread by nothing.
  const Heterogeneity same = Between({{0.01L, 0.002L, 5, 6}, {0.01L, 0.003L, 5, 6}});
  EXPECT_EQ(same.tau2, 0);
  EXPECT_EQ(same.i2, 0);
}

}  // namespace
}  // namespace korrimet
