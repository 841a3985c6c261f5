/*
 * Checks the JSON text written for a run, first whole against a golden file, then key by key where
 * a figure cannot be computed and must be null. The tests start from the same fixed run, alter
 * copies of it where needed, and send them through one helper that builds the report, compares the
 * pairs and writes the document. Only the golden test compares raw text, so a change of layout
 * shows there and not in the others, which parse first.
 */
#include "documents/json_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/fixed_run.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

// One confidence and one machine snapshot go to every step, so the pairs and the document around
// them agree.
std::string Json(const RunResult& run, bool allPairs) {
  const ReportRun report = ReportRunOf(run, Confidence::k99, "1.2.3");
  const auto machine = test::FixedMachine();
  return RunJson(run, Confidence::k99, ComparePairs(report, Confidence::k99, allPairs, machine),
                 machine, "1.2.3");
}

TEST(JsonExport, GoldenDocumentOfAFixedRun) {
  EXPECT_EQ(Json(test::FixedRun(), true), test::ReadFile(GOLDEN "/run.json"));
}

TEST(JsonExport, UndefinedPairValuesAreNull) {
  RunResult run = test::FixedRun();
  // With no spread in any build, Welch's standard error is 0 and nothing can be divided by it. The
  // speedup needs only the averages, so the first pair keeps it.
  for (BuildResult& build : run.builds) build.row.stdDev = 0;
  run.builds[2].row.average = 0;
  const auto doc = nlohmann::json::parse(Json(run, true));
  const auto& pair = doc["pairs"][0];
  for (const char* key : {"welch_df", "welch_t", "t_crit", "conf_ok", "result_valid",
                          "speedup_ci_low_pct", "speedup_ci_high_pct"})
    EXPECT_TRUE(pair[key].is_null()) << key;
  EXPECT_TRUE(pair["speedup_pct"].is_number());
  EXPECT_TRUE(doc["pairs"][1]["speedup_pct"].is_null());  // the slower average is 0
}

// Where no F was computed (below three builds or three tests, or an incomplete run) the F
// and its verdict are null, not a 0 that passed.
TEST(JsonExport, AnovaIsNullWhereNoFWasComputed) {
  RunResult two = test::FixedRun();
  two.settings.engines.pop_back();
  two.builds.pop_back();
  two.omnibusF = 0;
  RunResult incomplete = test::FixedRun();
  // Here and in twoTests omnibusF is left alone, so the nulls must come from the ending or the
  // number of tests, not from a 0 in the field.
  incomplete.ending = RunEnding::kStopped;
  RunResult twoTests = test::FixedRun();
  twoTests.settings.tests = twoTests.rounds = 2;
  RunResult oneRound = test::FixedRun();
  oneRound.ending = RunEnding::kStopped;
  oneRound.rounds = 1;
  for (BuildResult& build : oneRound.builds) build.runs.resize(1);
  for (const RunResult& run : {two, incomplete, twoTests, oneRound}) {
    const auto anova = nlohmann::json::parse(Json(run, false))["anova"];
    EXPECT_TRUE(anova["f"].is_null()) << anova;
    EXPECT_TRUE(anova["f_critical"].is_null()) << anova;
    EXPECT_TRUE(anova["passed"].is_null()) << anova;
  }
  const auto anova = nlohmann::json::parse(Json(test::FixedRun(), false))["anova"];
  EXPECT_NEAR(anova["f"].get<double>(), 1496.73, 0.01);
  EXPECT_EQ(anova["passed"], true);
}

}  // namespace
}  // namespace korrimet
