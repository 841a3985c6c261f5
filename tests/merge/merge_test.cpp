// Runs of the same two builds on three machines, combined; worked by hand from the fixtures'
// readings (tests/fixtures/merge).
#include "merge/merge.h"

#include <gtest/gtest.h>

#include "merge_simulation.h"
#include "support/merge_fixtures.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

double D(Extended x) {
  return static_cast<double>(x);
}

TEST(Merge, ThreeMachinesByFixedAndRandomEffects) {
  std::string error;
  const auto merge = MergeRuns(
      {test::MergeFixture("a.json"), test::MergeFixture("b.json"), test::MergeFixture("c.json")},
      Confidence::k99, false, error);
  ASSERT_TRUE(merge) << error;
  EXPECT_EQ(merge->matchedBy, "sha256");  // b lists the builds in the other order
  ASSERT_EQ(merge->pairs.size(), 1u);
  const MergedPair& p = merge->pairs[0];
  // Per machine, the mean log ratio of build 2 over build 1 and its standard error.
  const double mean[] = {0.0116701137, 0.0054880894, 0.0191545833};
  const double stdErr[] = {0.0010226404, 0.0006525819, 0.0008934926};
  ASSERT_EQ(p.machines.size(), 3u);
  for (int m = 0; m < 3; ++m) {
    EXPECT_NEAR(D(p.machines[m].speedup.meanLog), mean[m], 1e-9) << m;
    EXPECT_NEAR(D(p.machines[m].speedup.stdErrLog), stdErr[m], 1e-9) << m;
  }
  EXPECT_EQ(p.machines[1].processor, "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz");
  // Q = 154.11 on 2 degrees of freedom: tau^2 = 5.4285e-5, I^2 = 98.7 %; z = 2.5758.
  EXPECT_NEAR(D(p.random.tau2), 5.428478e-5, 1e-10);
  EXPECT_NEAR(D(p.random.i2), 0.98702215, 1e-7);
  const auto lines = MergeLines(*merge, {});
  const std::vector<std::string> expected = {
      "Merged 3 runs of \"bench 16 1 8 default depth\", builds matched by SHA-256 (99% "
      "two-sided):",
      "patch: no clear difference from base (control): -2.68% .. +5.27% for machines like "
      "these (random effects)",
      "  AMD EPYC 7763 64-Core Processor (" FIXTURES
      "/merge/a.json): +1.174% (+0.571% .. +1.780%), 4 rounds",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), expected);
  // The machines disagree far beyond their errors: with t on 2 degrees of freedom the random
  // effects say so, where the fixed effect speaks only for these three.
  EXPECT_EQ(lines[5],
            "  fixed effect (weighted by rounds, t on 8 df): +1.218% (+1.047% .. +1.388%)");
  EXPECT_EQ(lines[6],
            "  random effects (Hartung-Knapp, t on 2 df): +1.216% (-2.681% .. +5.269%), tau^2 "
            "5.43e-05, I^2 98.7%");
}

TEST(Merge, OneFileMergesToItsOwnInterval) {
  std::string error;
  const auto merge = MergeRuns({test::MergeFixture("a.json")}, Confidence::k99, false, error);
  ASSERT_TRUE(merge) << error;
  const MergedPair& p = merge->pairs[0];
  const PairedSpeedup& own = p.machines[0].speedup;
  EXPECT_FALSE(p.headlineIsRandom);
  EXPECT_EQ(p.Headline().mean, own.meanLog);
  EXPECT_EQ(p.Headline().stdErr, own.stdErrLog);
  EXPECT_EQ(p.Headline().df, own.units - 1);
  EXPECT_EQ(p.random.tau2, 0);
}

// Machines of 6 rounds each, spreads differing between them, 95 % asked: the intervals must
// hold the known speedup at about their level, never far below it.
TEST(Merge, PooledIntervalsHoldTheirLevel) {
  for (const int machines : {1, 2, 4}) {
    const test::MergeCoverage c = test::SimulateMerges(machines, 6, 2000, Confidence::k95);
    EXPECT_GE(c.headline, 0.93) << machines << " machines";
    EXPECT_GE(c.fixed, 0.93) << machines << " machines";
  }
}

// b lists its builds in the other order in its document; compiled anew, its files have
// other SHA-256. Position is the build's number, never its place in the array, so the
// control stays the control.
TEST(Merge, BuildsOfOtherFilesAreMatchedByNumber) {
  RunDocument other = test::MergeFixture("b.json");
  for (auto& identity : other.result.identities) identity->sha256 = std::string(64, '9');
  std::string error;
  const auto merge =
      MergeRuns({test::MergeFixture("a.json"), other}, Confidence::k99, false, error);
  ASSERT_TRUE(merge) << error;
  EXPECT_EQ(merge->matchedBy, "position");
  EXPECT_NE(MergeLines(*merge, {})[0].find("builds matched by position (their files differ"),
            std::string::npos);
  EXPECT_NEAR(D(merge->pairs[0].machines[1].speedup.meanLog), 0.0054880894, 1e-9);
}

// The same runs named in another order merge to the same intervals, whichever file lists
// its builds backwards.
TEST(Merge, TheOrderOfADocumentsBuildsChangesNothing) {
  std::string error;
  const auto ab = MergeRuns({test::MergeFixture("a.json"), test::MergeFixture("b.json")},
                            Confidence::k99, false, error);
  const auto ba = MergeRuns({test::MergeFixture("b.json"), test::MergeFixture("a.json")},
                            Confidence::k99, false, error);
  ASSERT_TRUE(ab && ba) << error;
  EXPECT_EQ(ab->engines, ba->engines);
  EXPECT_EQ(ba->pairs[0].pair.first, 1);
  EXPECT_NEAR(D(ab->pairs[0].fixed.mean), D(ba->pairs[0].fixed.mean), 1e-15);
  EXPECT_GT(D(ba->pairs[0].fixed.mean), 0);
}

TEST(Merge, RunsOfAnotherCommandOrOtherBuildsAreRefused) {
  RunDocument other = test::MergeFixture("b.json");
  other.file = "other.json";
  other.result.settings.commandLine = "bench 8";
  std::string error;
  EXPECT_FALSE(MergeRuns({test::MergeFixture("a.json"), other}, Confidence::k99, false, error));
  EXPECT_EQ(error,
            "other.json: another command line (\"bench 8\", not \"bench 16 1 8 default depth\")");
  other = test::MergeFixture("b.json");
  other.file = "other.json";
  other.result.builds.pop_back();
  EXPECT_FALSE(MergeRuns({test::MergeFixture("a.json"), other}, Confidence::k99, false, error));
  EXPECT_EQ(error, "other.json: other builds (1, not 2)");
}

TEST(RunDocument, ForeignOrOtherSchemaDocumentsAreRefused) {
  std::string error;
  EXPECT_FALSE(ReadRunDocument("not json", "x.json", error));
  EXPECT_EQ(error, "x.json: not a JSON document");
  EXPECT_FALSE(ReadRunDocument("{\"a\": 1}", "x.json", error));
  EXPECT_EQ(error, "x.json: not the JSON document of a korrimet-cli run");
  EXPECT_FALSE(ReadRunDocument("{\"schema\": 3, \"builds\": []}", "x.json", error));
  EXPECT_EQ(error, "x.json: schema 3, not 1 to 2");
  EXPECT_EQ(ParseIsoUtc("2025-12-16T00:00:00Z"), 1765843200);
  EXPECT_FALSE(ParseIsoUtc("2025-13-16T00:00:00Z"));
}

}  // namespace
}  // namespace korrimet
