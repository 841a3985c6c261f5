// Runs of the same two builds on three machines, combined; worked by hand from the fixtures'
// readings (tests/fixtures/merge).
#include "merge/merge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "merge/merge_answers.h"
#include "merge/merge_json.h"
#include "merge/merge_text.h"
#include "merge_simulation.h"
#include "support/merge_fixtures.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

double D(Extended x) {
  return static_cast<double>(x);
}

std::vector<RunDocument> Fixtures() {
  return {test::MergeFixture("a.json"), test::MergeFixture("b.json"), test::MergeFixture("c.json")};
}

// A run of its own: the fixture's readings, started elsewhen, on node.
RunDocument On(const std::string& fixture, const std::string& node, std::int64_t started) {
  RunDocument doc = test::MergeFixture(fixture);
  doc.file = node + "-" + fixture;
  doc.machine.node = node;
  doc.result.started = started;
  return doc;
}

TEST(Merge, ThreeMachinesGiveTheThreeAnswers) {
  std::string error;
  const auto merge = MergeRuns(Fixtures(), MergeOptions{Confidence::k99}, error);
  ASSERT_TRUE(merge) << error;
  EXPECT_EQ(merge->matchedBy, BuildMatch::kSha256);  // b lists the builds in the other order
  ASSERT_EQ(merge->pairs.size(), 1u);
  const MergedPair& p = merge->pairs[0];
  // Per machine, the mean log ratio of build 2 over build 1 and its standard error.
  const double mean[] = {0.0116701137, 0.0054880894, 0.0191545833};
  const double stdErr[] = {0.0010226404, 0.0006525819, 0.0008934926};
  ASSERT_EQ(p.machines.size(), 3u);
  for (int m = 0; m < 3; ++m) {
    EXPECT_NEAR(D(p.machines[m].meanLog), mean[m], 1e-9) << m;
    EXPECT_NEAR(D(p.machines[m].stdErrLog), stdErr[m], 1e-9) << m;
  }
  // Over machines like these: their plain mean 0.0121042621, its error the spread of the
  // three (sqrt(4.68346e-5 / 3)), t on 2 degrees of freedom.
  ASSERT_TRUE(p.likeThese);
  EXPECT_NEAR(D(p.likeThese->mean), 0.0121042621, 1e-9);
  EXPECT_NEAR(D(p.likeThese->stdErr), 0.0039511445, 1e-9);
  EXPECT_EQ(p.likeThese->df, 2);
  EXPECT_FALSE(p.another);  // needs a fourth machine
  // Q = 154.11 on 2 degrees of freedom: tau^2 = 5.4285e-5, I^2 = 98.7 %.
  EXPECT_NEAR(D(p.spread->tau2), 5.428478e-5, 1e-10);
  EXPECT_NEAR(D(p.spread->i2), 0.98702215, 1e-7);
  const auto lines = MergeLines(*merge, {});
  const std::vector<std::string> expected = {
      "Merged 3 runs on 3 machines of \"bench 16 1 8 default depth\", builds matched by SHA-256 "
      "(99% two-sided):",
      "patch is 1.22% faster than base (control): +1.05% .. +1.39% on these machines",
      "  AMD EPYC 7763 64-Core Processor (" FIXTURES
      "/merge/a.json), as listed: +1.174% (+0.571% .. +1.780%), 4 rounds",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), expected);
  EXPECT_EQ(lines[5],
            "  on these machines (mean weighted by rounds, Welch-Satterthwaite, t on 8 df): "
            "+1.218% (+1.047% .. +1.388%)");
  EXPECT_EQ(lines[6],
            "  on average over machines like these (each machine once, the error of their "
            "spread (Hartung-Knapp, equal weights), t on 2 df, tau^2 5.43e-05, I^2 98.7%): "
            "+1.218% (-2.675% .. +5.266%)");
  EXPECT_EQ(lines[7], "  on another machine like these: needs 4 machines or more");
}

// One file merged is its own verdict: the same estimate, interval and degrees of freedom.
TEST(Merge, OneFileMergesToItsOwnVerdict) {
  for (const char* fixture : {"a.json", "b.json", "c.json"}) {
    const RunDocument doc = test::MergeFixture(fixture);
    std::string error;
    const auto merge = MergeRuns({doc}, MergeOptions{Confidence::k95}, error);
    ASSERT_TRUE(merge) << error;
    const auto verdicts = Verdicts(doc.result, Confidence::k95, false);
    ASSERT_EQ(verdicts.size(), 1u);
    const PairedSpeedup& own = verdicts[0].verdict.paired;
    const auto answers = AnswersOf(*merge, merge->pairs[0]);
    EXPECT_EQ(answers[0].interval->speedupPct, own.speedupPct) << fixture;
    EXPECT_EQ(answers[0].interval->lowPct, own.lowPct) << fixture;
    EXPECT_EQ(answers[0].interval->highPct, own.highPct) << fixture;
    EXPECT_EQ(answers[0].pooled->df, verdicts[0].verdict.df) << fixture;
    EXPECT_FALSE(answers[1].interval);
    EXPECT_FALSE(answers[2].interval);
    const auto lines = MergeLines(*merge, {});
    EXPECT_EQ(lines[3].substr(0, 16), "  on these machi");
    EXPECT_EQ(lines[4], "  on average over machines like these: needs 3 machines or more");
    const auto json = nlohmann::json::parse(MergeJson(*merge));
    EXPECT_TRUE(json["pairs"][0]["machines_like_these"].is_null());
    EXPECT_TRUE(json["pairs"][0]["another_machine"].is_null());
    EXPECT_EQ(json["pairs"][0]["headline"], json["pairs"][0]["these_machines"]);
  }
}

// What cannot be one comparison is refused, naming the files; builds of other files are
// matched by position only where their names agree, or where the user asks.
TEST(Merge, WhatCannotBeOneComparisonIsRefused) {
  const auto a = test::MergeFixture("a.json");
  RunDocument copy = a;
  copy.file = "copy.json";
  RunDocument command = test::MergeFixture("b.json");
  command.file = "other.json";
  command.result.settings.commandLine = "bench 8";
  RunDocument fewer = test::MergeFixture("b.json");
  fewer.file = "other.json";
  fewer.result.builds.pop_back();
  // Compiled anew (other SHA-256), under the same names or under other ones.
  RunDocument rebuilt = test::MergeFixture("b.json");
  for (auto& identity : rebuilt.result.identities) identity->sha256 = std::string(64, '9');
  RunDocument renamed = rebuilt;
  renamed.file = "renamed.json";
  renamed.result.settings.engines = {"/engines/base", "/engines/fairy"};
  const std::string refusedNames =
      "renamed.json: not the builds of " FIXTURES
      "/merge/a.json (their files differ, and build 2 is \"fairy\", not \"patch\"); "
      "--by-position merges them as build 1, 2, ... all the same";
  const struct {
    const char* name;
    std::vector<RunDocument> runs;
    bool byPosition;
    std::string error;  // empty where the merge is made
    BuildMatch by;
  } cases[] = {
      {"the same file twice",
       {a, a},
       false,
       FIXTURES "/merge/a.json: the same run as " FIXTURES
                "/merge/a.json (the same start and readings); a run counts once",
       {}},
      {"a copy",
       {a, test::MergeFixture("b.json"), copy},
       false,
       "copy.json: the same run as " FIXTURES
       "/merge/a.json (the same start and readings); a run counts once",
       {}},
      {"another command",
       {a, command},
       false,
       "other.json: another command line (\"bench 8\", not \"bench 16 1 8 default depth\")",
       {}},
      {"fewer builds", {a, fewer}, false, "other.json: other builds (1, not 2)", {}},
      {"other names", {a, renamed}, false, refusedNames, {}},
      {"other names by position", {a, renamed}, true, "", BuildMatch::kPosition},
      {"the same names", {a, rebuilt}, false, "", BuildMatch::kName},
      {"the same files", {a, test::MergeFixture("b.json")}, true, "", BuildMatch::kSha256},
  };
  for (const auto& c : cases) {
    std::string error;
    MergeOptions options;
    options.byPosition = c.byPosition;
    const auto merge = MergeRuns(c.runs, options, error);
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(merge.has_value(), c.error.empty()) << c.name;
    if (merge) {
      EXPECT_EQ(merge->matchedBy, c.by) << c.name;
    }
  }
}

// Position is the build's number, never its place in the array: b lists its builds
// backwards, and the control stays the control whichever file comes first.
TEST(Merge, TheOrderOfADocumentsBuildsChangesNothing) {
  std::string error;
  const auto ab = MergeRuns({test::MergeFixture("a.json"), test::MergeFixture("b.json")},
                            MergeOptions{Confidence::k99}, error);
  const auto ba = MergeRuns({test::MergeFixture("b.json"), test::MergeFixture("a.json")},
                            MergeOptions{Confidence::k99}, error);
  ASSERT_TRUE(ab && ba) << error;
  EXPECT_EQ(ab->engines, ba->engines);
  EXPECT_EQ(ba->pairs[0].pair.first, 1);
  EXPECT_NEAR(D(ab->pairs[0].these.mean), D(ba->pairs[0].these.mean), 1e-15);
  EXPECT_GT(D(ba->pairs[0].these.mean), 0);
}

// With byNode the runs of one node are one machine, their rounds together; runs that do not
// name their node stay machines of their own.
TEST(Merge, RunsOfOneNodeCountAsOneMachine) {
  const std::vector<RunDocument> runs = {On("a.json", "n1", 1), On("b.json", "n2", 2),
                                         On("a.json", "n1", 3), On("c.json", "", 4),
                                         On("c.json", "", 5)};
  std::string error;
  MergeOptions options;
  const auto apart = MergeRuns(runs, options, error);
  ASSERT_TRUE(apart) << error;
  EXPECT_EQ(apart->machines.size(), 5u);
  options.byNode = true;
  const auto merge = MergeRuns(runs, options, error);
  ASSERT_TRUE(merge) << error;
  ASSERT_EQ(merge->machines.size(), 4u);
  EXPECT_EQ(merge->machines[0].files, std::vector<std::string>({"n1-a.json", "n1-a.json"}));
  const PairedSpeedup& n1 = merge->pairs[0].machines[0];
  EXPECT_EQ(n1.rounds, 8);
  // a's rounds twice, each run a block: the same mean, on 3 + 3 degrees of freedom.
  EXPECT_NEAR(D(n1.meanLog), 0.0116701137, 1e-9);
  EXPECT_NEAR(D(n1.stdErrLog), 0.0010226404 / std::sqrt(2.0), 1e-9);
  EXPECT_EQ(n1.units, 7);  // its degrees of freedom and one
  const auto lines = MergeLines(*merge, {});
  EXPECT_EQ(lines[0].substr(0, 28), "Merged 5 runs on 4 machines ");
  EXPECT_EQ(lines[1], "2 runs on node n1 counted as one machine");
  EXPECT_EQ(lines[3].substr(0, 78),
            "  AMD EPYC 7763 64-Core Processor on node n1 (n1-a.json, n1-a.json), as listed");
  const auto json = nlohmann::json::parse(MergeJson(*merge));
  EXPECT_EQ(json["nodes_as_machines"][0]["node"], "n1");
  EXPECT_EQ(json["nodes_as_machines"][0]["text"], "2 runs on node n1 counted as one machine");
  EXPECT_EQ(json["pairs"][0]["machines"][0]["rounds"], 8);
  EXPECT_EQ(json["pairs"][0]["machines"][0]["node"], "n1");
  EXPECT_EQ(json["nodes_as_machines"].size(), 1u);
}

// A balanced run rests its interval on fewer degrees of freedom than a run as listed of as
// many rounds, but its rounds weigh the same.
TEST(Merge, WeightsCountRoundsWhateverTheDesign) {
  RunDocument balanced = test::MergeFixture("b.json");
  balanced.result.settings.order = BuildOrder::kBalanced;
  for (int b = 0; b < 2; ++b)
    for (EngineRun& run : balanced.result.builds[static_cast<std::size_t>(b)].runs)
      run.place = run.test % 2 == 0 ? 2 - b : b + 1;
  std::string error;
  const auto merge =
      MergeRuns({test::MergeFixture("a.json"), balanced}, MergeOptions{Confidence::k99}, error);
  ASSERT_TRUE(merge) << error;
  const MergedPair& p = merge->pairs[0];
  EXPECT_EQ(merge->machines[1].design, "balanced");
  EXPECT_EQ(p.machines[0].rounds, p.machines[1].rounds);
  EXPECT_LT(p.machines[1].units, p.machines[0].units);  // the place effect takes one
  EXPECT_NEAR(D(p.these.mean), D((p.machines[0].meanLog + p.machines[1].meanLog) / 2), 1e-15);
}

// Several pairs: each interval at the level for all of them together.
TEST(Merge, IntervalsHoldForAllPairsTogether) {
  std::vector<RunDocument> runs = Fixtures();
  for (RunDocument& doc : runs) {
    // A third build: the first's readings, round by round in reverse.
    doc.result.builds.push_back(doc.result.builds[0]);
    doc.result.builds.back().row.no = 3;
    auto& runs = doc.result.builds.back().runs;
    for (std::size_t r = 0; r < runs.size(); ++r)
      runs[r].value = doc.result.builds[0].runs[runs.size() - 1 - r].value;
    doc.result.settings.engines.push_back("/engines/third");
    doc.result.identities.push_back(FileIdentity{std::string(64, '3'), 1, 0});
  }
  std::string error;
  MergeOptions options{Confidence::k95, true};
  const auto merge = MergeRuns(runs, options, error);
  ASSERT_TRUE(merge) << error;
  EXPECT_EQ(merge->comparisons, 3);
  EXPECT_NEAR(D(merge->Alpha()), 0.05 / 3, 1e-15);
  EXPECT_NEAR(D(merge->pairs[0].machines[0].level), 1 - 0.05 / 3, 1e-15);
  EXPECT_NE(MergeLines(*merge, {})[0].find("(95% two-sided for all 3 pairs together)"),
            std::string::npos);
}

// Each answer holds its own truth at its level, less two simulation standard errors, with
// machines of 6 to 20 rounds whose spreads differ, alike or differing by 1 %.
TEST(Merge, EachAnswerHoldsItsOwnTruth) {
  const test::MergeCell cells[] = {{4, 6, 0}, {4, 10, 1}, {8, 6, 1}, {3, 20, 1}, {2, 6, 1}};
  const int merges = 2000;
  const double goal = 0.95 - 2 * std::sqrt(0.95 * 0.05 / merges);
  for (const auto& cell : cells) {
    const test::MergeCoverage c = test::SimulateMerges(cell, merges, Confidence::k95);
    const std::string name = std::to_string(cell.machines) + " machines, " +
                             std::to_string(cell.rounds) + " rounds, tau " +
                             std::to_string(cell.tauPct);
    EXPECT_EQ(c.these.merges, merges) << name;
    EXPECT_GE(c.these.held, goal) << name;
    if (cell.machines >= kMinRandomStudies) {
      EXPECT_GE(c.likeThese.held, goal) << name;
    }
    if (cell.machines >= kMinPredictionStudies) {
      EXPECT_GE(c.another.held, goal) << name;
    }
    EXPECT_EQ(c.another.merges, cell.machines >= kMinPredictionStudies ? merges : 0) << name;
  }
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
