// Runs of the same two builds on three machines, combined; worked by hand from the fixtures'
// readings (tests/report/fixtures/merge).
#include "report/merge.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace korrimet {
namespace {

// A read failure is reported here with its reason, and the test goes on with an empty document.
RunDocument Fixture(const std::string& name) {
  const std::string file = std::string(FIXTURES "/merge/") + name;
  std::string error;
  auto run = ReadRunDocument(test::ReadFile(file), file, error);
  EXPECT_TRUE(run) << error;
  return run.value_or(RunDocument{});
}

// Narrows the extended value, since EXPECT_NEAR compares doubles.
double D(Extended x) {
  return static_cast<double>(x);
}

TEST(Merge, ThreeMachinesByFixedAndRandomEffects) {
  std::string error;
  const auto merge = MergeRuns({Fixture("a.json"), Fixture("b.json"), Fixture("c.json")},
                               Confidence::k99, false, error);
  ASSERT_TRUE(merge) << error;
  EXPECT_EQ(merge->matchedBy, "sha256");  // b lists the builds in the other order
  ASSERT_EQ(merge->pairs.size(), 1u);
  const MergedPair& p = merge->pairs[0];
  // Per machine, the mean log ratio of build 2 over build 1 and its standard error.
  const double mean[] = {0.0116701137, 0.0054880894, 0.0191545833};
  const double stdErr[] = {0.0010226404, 0.0006525819, 0.0008934926};
  // The loop below indexes the machines, so a wrong count has to end the test first.
  ASSERT_EQ(p.machines.size(), 3u);
  for (int m = 0; m < 3; ++m) {
    EXPECT_NEAR(D(p.machines[m].speedup.meanLog), mean[m], 1e-9) << m;
    EXPECT_NEAR(D(p.machines[m].speedup.stdErrLog), stdErr[m], 1e-9) << m;
  }
  EXPECT_EQ(p.machines[1].processor, "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz");
  // Q = 154.11 on 2 degrees of freedom: tau^2 = 5.4285e-5, I^2 = 98.7 %; z = 2.5758.
  EXPECT_NEAR(D(p.random.tau2), 5.428478e-5, 1e-10);
  // I^2 is the part of Q beyond its degrees of freedom: (154.11 - 2) / 154.11 = 0.987.
  EXPECT_NEAR(D(p.random.i2), 0.98702215, 1e-7);
  const auto lines = MergeLines(*merge, {});
  // Log ratios are turned into percentages at the end: exp(0.01167) - 1 = 1.174%. A machine's
  // interval uses Student's t with rounds - 1 degrees of freedom: 0.01167 ± 5.841 x 0.00102 gives
  // +0.571% .. +1.780%.
  const std::vector<std::string> expected = {
      "Merged 3 runs of \"bench 16 1 8 default depth\", builds matched by sha256 (99% "
      "two-sided):",
      "2 vs 1: +1.216% (+0.106% .. +2.339%) over all machines",
      "  AMD EPYC 7763 64-Core Processor (" FIXTURES
      "/merge/a.json): +1.174% (+0.571% .. +1.780%), 4 rounds",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), expected);
  // The fixed effect weighs each machine by 1 / stdErr^2, so the precise second machine pulls it
  // down to 1.060%. The random effects add tau^2, which is far larger than any stdErr^2 here; the
  // weights become nearly equal and the interval much wider. The headline above repeats the random
  // effects.
  EXPECT_EQ(lines[5], "  fixed effect: +1.060% (+0.938% .. +1.182%)");
  EXPECT_EQ(lines[6], "  random effects: +1.216% (+0.106% .. +2.339%), tau^2 5.43e-05, I^2 98.7%");
}

// One machine shows no spread between machines, so tau^2 is exactly 0 and the random effects fall
// back to the fixed effect, which is the machine's own mean.
TEST(Merge, OneFileMergesToItself) {
  std::string error;
  const auto merge = MergeRuns({Fixture("a.json")}, Confidence::k99, false, error);
  ASSERT_TRUE(merge) << error;
  const MergedPair& p = merge->pairs[0];
  EXPECT_NEAR(D(p.fixed.mean), D(p.machines[0].speedup.meanLog), 1e-15);
  EXPECT_NEAR(D(p.random.mean), D(p.fixed.mean), 1e-15);
  EXPECT_EQ(p.random.tau2, 0);
}

TEST(Merge, RunsOfAnotherCommandOrOtherBuildsAreRefused) {
  RunDocument other = Fixture("b.json");
  // The error names the document by this field, so the copy gets a name that differs from the
  // fixture's.
  other.file = "other.json";
  other.command = "bench 8";
  std::string error;
  EXPECT_FALSE(MergeRuns({Fixture("a.json"), other}, Confidence::k99, false, error));
  EXPECT_EQ(error,
            "other.json: another command line (\"bench 8\", not \"bench 16 1 8 default depth\")");
  other = Fixture("b.json");
  other.file = "other.json";
  other.builds[0].sha256 = std::string(64, '9');
  EXPECT_FALSE(MergeRuns({Fixture("a.json"), other}, Confidence::k99, false, error));
  EXPECT_NE(error.find("other.json: other builds"), std::string::npos) << error;
  // The changed hash is still in place, yet the expected message gives the counts: a differing
  // number of builds is reported ahead of differing hashes.
  other.builds.pop_back();
  EXPECT_FALSE(MergeRuns({Fixture("a.json"), other}, Confidence::k99, false, error));
  EXPECT_EQ(error, "other.json: other builds (1, not 2)");
}

// The three refusals go from coarse to fine: text that does not parse, JSON without the marks of a
// run, and a run document whose schema number is another one.
TEST(RunDocument, ForeignOrOtherSchemaDocumentsAreRefused) {
  std::string error;
  EXPECT_FALSE(ReadRunDocument("not json", "x.json", error));
  EXPECT_EQ(error, "x.json: not a JSON document");
  EXPECT_FALSE(ReadRunDocument("{\"a\": 1}", "x.json", error));
  EXPECT_EQ(error, "x.json: not the JSON document of a korrimet-cli run");
  EXPECT_FALSE(ReadRunDocument("{\"schema\": 2, \"builds\": []}", "x.json", error));
  EXPECT_EQ(error, "x.json: schema 2, not 1");
  // Midnight UTC on that day is 20438 days after the epoch, times 86400 seconds. Month 13 gives no
  // value.
  EXPECT_EQ(ParseIsoUtc("2025-12-16T00:00:00Z"), 1765843200);
  EXPECT_FALSE(ParseIsoUtc("2025-13-16T00:00:00Z"));
}

}  // namespace
}  // namespace korrimet
