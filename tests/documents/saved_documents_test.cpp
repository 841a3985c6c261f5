// Saved documents read back for drawing: a run gives back the result it was written from,
// a merge its intervals; what is not such a document is refused with the file's name.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "documents/json_export.h"
#include "documents/run_document.h"
#include "merge/merge_document.h"
#include "merge/merge_json.h"
#include "support/fixed_run.h"
#include "support/merge_fixtures.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using nlohmann::json;

// Checks that run and merge documents survive being written and read back, and that edited ones
// are refused or repaired in defined ways. Run tests start from a fixed result, turn it into text
// with the report and pair comparisons computed at the run's own confidence, and pass that text,
// often altered as JSON, to ReadRunDocument. Where a round trip must be lossless, the result read
// is written again and compared with the first text, leaving out the noise block. Merge tests do
// the same for ReadMergeDocument, with text from a real merge of three fixtures or an older
// document spelled out in place.
std::string DocumentOf(const RunResult& run, const MachineSnapshot& machine,
                       const std::string& version) {
  const Confidence confidence = run.settings.confidence;
  const ReportRun report = ReportRunOf(run, confidence, version);
  return RunJson(run, confidence, ComparePairs(report, confidence, run.settings.allPairs, machine),
                 machine, version);
}

// The document without the noise block, which a saved run does not carry back.
json WithoutNoise(const std::string& text) {
  // Comparing parsed values instead of text makes layout and the order of keys irrelevant.
  json doc = json::parse(text);
  doc.erase("noise");
  return doc;
}

TEST(RunDocument, WritingWhatWasReadGivesTheSameDocument) {
  RunResult run = test::FixedRun();
  run.runLengthOK = false;
  run.settings.confidence = Confidence::k95;
  run.settings.cpus = {0, 1};
  run.settings.targetPrecisionPct = 0.5;
  run.settings.order = BuildOrder::kList;
  run.settings.untilClear = true;
  MachineSnapshot machine = test::FixedMachine();
  machine.safeMode = true;
  // False must come back as a known false, not as an unset optional; the 0 for the Slurm task
  // below tests the same for a number.
  machine.hyperThreading = false;
  machine.node = "rack7-node12";
  machine.slurmJob = 4711;
  machine.slurmTask = 0;
  const std::string text = DocumentOf(run, machine, "1.2.3");
  std::string error;
  const auto saved = ReadRunDocument(text, "run.json", error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->version, "1.2.3");
  EXPECT_EQ(saved->machine.hyperThreading, std::optional<bool>(false));
  EXPECT_EQ(saved->machine.node, "rack7-node12");
  EXPECT_EQ(saved->machine.slurmJob, std::optional<std::int64_t>(4711));
  EXPECT_EQ(saved->machine.slurmTask, std::optional<std::int64_t>(0));
  EXPECT_EQ(saved->result.settings.engines, run.settings.engines);
  // Writing the saved result again covers the fields that have no check of their own: one that the
  // reader drops or alters shows as a difference, unless it belongs to the noise block.
  EXPECT_EQ(WithoutNoise(DocumentOf(saved->result, saved->machine, saved->version)),
            WithoutNoise(text));
}

TEST(RunDocument, AnUnfinishedRunStaysUnfinished) {
  RunResult run = test::FixedRun();
  // The ending is what makes the run unfinished. One of the three builds is dropped as well, so
  // the reader must accept a stopped run that has only two.
  run.ending = RunEnding::kStopped;
  run.omnibusF = 0;
  run.builds.pop_back();
  std::string error;
  const auto saved =
      ReadRunDocument(DocumentOf(run, test::FixedMachine(), "1"), "stopped.json", error);
  ASSERT_TRUE(saved) << error;
  EXPECT_FALSE(saved->result.Complete());
  EXPECT_EQ(saved->result.builds.size(), 2u);
}

// The run document reader's errors, with the path of the key that is wrong.
TEST(RunDocument, WhatIsNotARunsDocumentIsRefusedWithTheFileAndTheKey) {
  const json good = json::parse(DocumentOf(test::FixedRun(), test::FixedMachine(), "1"));
  // Each change is applied to a fresh copy of the good document, so a case has just the one fault
  // it is named for.
  const auto with = [&](const std::function<void(json&)>& change) {
    json doc = good;
    change(doc);
    return doc.dump();
  };
  // The three times 24:00:00, 23:60:00 and 23:59:60 each go one past the end of the hours, minutes
  // and seconds, so a leap second is refused too. "-1" as the hour keeps the text's length and
  // only puts a sign where a digit belongs. The count of 9 tests per build is refused because a
  // complete run must agree with its 4 rounds.
  const struct {
    std::string text, error;
  } cases[] = {
      {"{", "x.json: not a JSON document"},
      {"[1, 2]", "x.json: not the JSON document of a korrimet-cli run"},
      {with([](json& d) { d["schema"] = 3; }), "x.json: schema 3, not 1 to 2"},
      {with([](json& d) { d["builds"][0]["runs"][1]["value"] = "fast"; }),
       "x.json: builds[0].runs[1].value: \"fast\" is not a reading"},
      {with([](json& d) { d["builds"][1]["runs"][2]["test"] = 7; }),
       "x.json: builds[1].runs[2].test: 7 is not this run's test number"},
      {with([](json& d) { d["builds"][2]["runs"].erase(3); }),
       "x.json: builds[2].runs: 3 runs, not 4 as its readings"},
      {with([](json& d) { d["settings"]["confidence"] = "50"; }),
       "x.json: settings.confidence: \"50\" is not a confidence"},
      {with([](json& d) { d["settings"]["tests_per_build"] = 9; }),
       "x.json: settings.tests_per_build: 9 is not the rounds of this complete run (4)"},
      {with([](json& d) { d["machine"].erase("in_vm"); }), "x.json: machine.in_vm: missing"},
      {with([](json& d) { d["builds"][0]["readings"] = json::array(); }),
       "x.json: builds[0].readings: no readings"},
      {with([](json& d) { d["builds"][1]["readings"][2] = 12345; }),
       "x.json: builds[1].runs[2].value: "},
      {with([](json& d) { d["builds"][1]["no"] = 1; }),
       "x.json: builds[1].no: 1 is the number of another build too"},
      {with([](json& d) { d["rounds"] = 3; }), "x.json: rounds: 3 is not the whole rounds"},
      {with([](json& d) { d["started"] = "2026-12-16T24:00:00Z"; }),
       "x.json: started: \"2026-12-16T24:00:00Z\" is not a time"},
      {with([](json& d) { d["started"] = "2026-12-16T23:60:00Z"; }),
       "x.json: started: \"2026-12-16T23:60:00Z\" is not a time"},
      {with([](json& d) { d["started"] = "2026-12-16T23:59:60Z"; }),
       "x.json: started: \"2026-12-16T23:59:60Z\" is not a time"},
      {with([](json& d) { d["builds"][1]["modified"] = "2026-12-16T-1:00:00Z"; }),
       "x.json: builds[1].modified: \"2026-12-16T-1:00:00Z\" is not a time"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadRunDocument(c.text, "x.json", error)) << c.text;
    // Only the start is compared, so an expected text may end before a figure that depends on the
    // fixture, as after "runs[2].value: ".
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
  }
}

// Builds listed out of order go back to their places in the list.
TEST(RunDocument, BuildsTakeTheirPlacesByNumber) {
  const std::string text = DocumentOf(test::FixedRun(), test::FixedMachine(), "1");
  json doc = json::parse(text);
  // Each build keeps its "no" while moving in the array, so the number and the position disagree:
  // the first entry is now build 3.
  std::swap(doc["builds"][0], doc["builds"][2]);
  std::string error;
  const auto saved = ReadRunDocument(doc.dump(), "swapped.json", error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->result.settings.engines, test::FixedRun().settings.engines);
  // Compared with the text from before the swap, so the order must be fully restored, not just
  // accepted.
  EXPECT_EQ(WithoutNoise(DocumentOf(saved->result, saved->machine, saved->version)),
            WithoutNoise(text));
}

// The two copies of a reading disagree: the key path names both.
TEST(RunDocument, ReadingsThatDisagreeWithTheirRunsAreRefused) {
  json doc = json::parse(DocumentOf(test::FixedRun(), test::FixedMachine(), "1"));
  // Taken before the edit, so that the expected message can quote both numbers. One more than the
  // value is still a valid reading, which leaves the disagreement as the only fault.
  const std::int64_t value = doc["builds"][1]["runs"][2]["value"];
  doc["builds"][1]["readings"][2] = value + 1;
  std::string error;
  EXPECT_FALSE(ReadRunDocument(doc.dump(), "x.json", error));
  EXPECT_EQ(error, "x.json: builds[1].runs[2].value: " + std::to_string(value) +
                       " is not builds[1].readings[2] (" + std::to_string(value + 1) + ")");
}

// The results table's figures are the readings', whatever the document says of them.
TEST(RunDocument, FiguresComeFromTheReadings) {
  const RunResult run = test::FixedRun();
  json doc = json::parse(DocumentOf(run, test::FixedMachine(), "1"));
  // The figures are replaced by values that the readings cannot give, so a reader that copied them
  // would fail the comparisons below.
  doc["builds"][0]["average"] = 1;
  doc["builds"][0]["std_dev"] = 0;
  doc["builds"][0]["best"] = 7;
  std::string error;
  const auto saved = ReadRunDocument(doc.dump(), "edited.json", error);
  ASSERT_TRUE(saved) << error;
  const BuildRow& row = saved->result.builds[0].row;
  // Exact equality is meant even for floating-point figures: the same readings must go through the
  // same calculation.
  EXPECT_EQ(row.average, run.builds[0].row.average);
  EXPECT_EQ(row.stdDev, run.builds[0].row.stdDev);
  EXPECT_EQ(row.best, run.builds[0].row.best);
}

// A run cut short in its last round: every reading stays in the table, the whole rounds
// count for the statistics.
// Schema 1 kept no places: they come back from the orders of its time, so that a place's
// effect is taken out of an old alternating or side-by-side run as it was then.
TEST(RunDocument, SchemaOnePlacesComeFromTheOrderOfItsTime) {
  // With alternation, every second test runs the list backwards, so build 1 of 3 stands at places
  // 1, 3, 1, 3. Side by side, it moves on one place per test and wraps after the third: test 4
  // gives 3 mod 3 + 1 = 1.
  const struct {
    bool alternate, concurrent;
    int place[4];  // of build 1 in tests 1 to 4, of 3 builds
  } cases[] = {
      {false, false, {1, 1, 1, 1}}, {true, false, {1, 3, 1, 3}}, {false, true, {1, 2, 3, 1}}};
  for (const auto& c : cases) {
    json doc = json::parse(DocumentOf(test::FixedRun(), test::FixedMachine(), "1"));
    // The current document is turned into one of schema 1: the two flags replace the named order,
    // and place and cpu are taken out of each run, so the reader has only the flags to work from.
    doc["schema"] = 1;
    doc["settings"].erase("order");
    doc["settings"]["alternate"] = c.alternate;
    doc["settings"]["concurrent"] = c.concurrent;
    for (auto& build : doc["builds"])
      for (auto& run : build["runs"]) run.erase("place"), run.erase("cpu");
    std::string error;
    const auto saved = ReadRunDocument(doc.dump(), "old.json", error);
    ASSERT_TRUE(saved) << error;
    // t counts from 0 and stands for test t + 1, in line with the four columns of the table.
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(saved->result.builds[0].runs[static_cast<std::size_t>(t)].place, c.place[t])
          << c.alternate << c.concurrent << t;
  }
}

TEST(RunDocument, AnInterruptedRunReadsBackWhole) {
  RunResult run = test::FixedRun();
  run.ending = RunEnding::kStopped;
  run.omnibusF = 0;
  // The rounds must agree with the runs left: build 3 loses its fourth run below, so only three
  // rounds are whole, and the reader refuses any other number.
  run.rounds = 3;
  run.builds[2].runs.pop_back();
  std::string error;
  const std::string text = DocumentOf(run, test::FixedMachine(), "1");
  const auto saved = ReadRunDocument(text, "stopped.json", error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->result.rounds, 3);
  // Build 1 keeps all 4 of its readings, while only the 3 from whole rounds count for the
  // statistics.
  EXPECT_EQ(saved->result.Readings(1).size(), 4u);
  EXPECT_EQ(saved->result.WholeRounds(1).size(), 3u);
  EXPECT_EQ(saved->result.Readings(3).size(), 3u);
  // The average comes from the three readings that are left: 2985000 / 3 = 995000.
  EXPECT_EQ(saved->result.builds[2].row.average, (995000 + 990000 + 1000000) / 3.0);
}

TEST(MergeDocument, ReadsTheIntervalsItWasWrittenWith) {
  std::string error;
  const auto merge = MergeRuns(
      {test::MergeFixture("a.json"), test::MergeFixture("b.json"), test::MergeFixture("c.json")},
      MergeOptions{Confidence::k99}, error);
  ASSERT_TRUE(merge) << error;
  const std::string text = MergeJson(*merge);
  ASSERT_TRUE(IsMergeDocument(text));
  // The counterpart: a run's document, though valid JSON, must not be taken for a merge.
  EXPECT_FALSE(IsMergeDocument(test::ReadFile(std::string(FIXTURES "/merge/a.json"))));
  const auto doc = ReadMergeDocument(text, "merged.json", error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->matchedBy, "sha256");
  // The level is a fraction, so 99% confidence reads as 0.99; the tolerance allows for
  // floating-point rounding.
  EXPECT_NEAR(doc->level, 0.99, 1e-12);
  ASSERT_EQ(doc->pairs.size(), 1u);
  const auto& pair = doc->pairs[0];
  EXPECT_EQ(pair.build, 2);
  EXPECT_EQ(pair.against, 1);
  // Fatal, as the lines below index into the list.
  ASSERT_EQ(pair.machines.size(), 3u);
  EXPECT_EQ(pair.machines[1].processor, "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz");
  EXPECT_EQ(pair.machines[1].design, "as listed");
  // Three machines: two answers, the second as the merge's text gives it,
  // +1.218% (-2.675% .. +5.266%); another machine needs a fourth.
  ASSERT_EQ(pair.answers.size(), 2u);
  EXPECT_EQ(pair.answers[0].scope, "on these machines");
  EXPECT_EQ(pair.answers[1].scope, "on average over machines like these");
  // Half a unit of the third decimal, the precision to which the expected figures are given.
  EXPECT_NEAR(pair.answers[1].interval.speedupPct, 1.218, 5e-4);
  EXPECT_NEAR(pair.answers[1].interval.lowPct, -2.675, 5e-4);
  EXPECT_NEAR(pair.answers[1].interval.highPct, 5.266, 5e-4);
  // An absent value becomes 0, far outside the tolerance, so the check fails cleanly where reading
  // an empty optional would be undefined.
  EXPECT_NEAR(pair.i2.value_or(0), 0.987, 1e-3);

  EXPECT_EQ(pair.name, "patch");
  EXPECT_EQ(pair.againstName, "base");

  // Each variant starts from its own parse of the good text and gets a single fault. The -1 is
  // present and a number, so it tests the range where the other two test for missing keys.
  json noRounds = json::parse(text);
  noRounds["pairs"][0]["machines"][0].erase("rounds");
  json lowLevel = json::parse(text);
  lowLevel["level"] = -1;
  json noScope = json::parse(text);
  noScope["pairs"][0]["machines_like_these"].erase("scope");
  const struct {
    std::string text, error;
  } cases[] = {
      {"{", "m.json: not a JSON document"},
      {"{}", "m.json: not the JSON document of a korrimet-cli merge"},
      {noRounds.dump(), "m.json: pairs[0].machines[0].rounds: missing"},
      {lowLevel.dump(), "m.json: level: -1 is not a level"},
      {noScope.dump(), "m.json: pairs[0].machines_like_these.scope: missing"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadMergeDocument(c.text, "m.json", error)) << c.text;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
  }
}

// A merge written before the three answers gave a fixed and a random effect; it is drawn
// with those two, by their old names.
TEST(MergeDocument, OlderMergesReadWithTheirTwoPooledIntervals) {
  // The two pooled intervals differ in their bounds, 0 to 2 against -1 to 3, so the checks can
  // tell which one was read. There is also a headline interval, equal to the fixed effect, which
  // must not become a third answer.
  json old = json::parse(R"({"schema": 2, "command": "bench", "matched_by": "sha256",
    "level": 0.99, "pairs": [{"build": 2, "against": 1, "machines": [{"file": "a.json",
    "processor": "CPU", "rounds": 4, "speedup_pct": 1, "ci_low_pct": 0, "ci_high_pct": 2}],
    "headline": {"speedup_pct": 1, "ci_low_pct": 0, "ci_high_pct": 2},
    "fixed_effect": {"speedup_pct": 1, "ci_low_pct": 0, "ci_high_pct": 2},
    "random_effects": {"speedup_pct": 1, "ci_low_pct": -1, "ci_high_pct": 3, "tau2": 0,
    "i2": 0.5}}]})");
  std::string error;
  const auto doc = ReadMergeDocument(old.dump(), "old.json", error);
  ASSERT_TRUE(doc) << error;
  const auto& pair = doc->pairs[0];
  ASSERT_EQ(pair.answers.size(), 2u);
  EXPECT_EQ(pair.answers[0].scope, "fixed effect");
  // A lower bound of -1 occurs only in the random effect, which shows that it comes second.
  EXPECT_EQ(pair.answers[1].interval.lowPct, -1);
  // In this older form the value lies inside "random_effects", yet it is read into the pair
  // itself.
  EXPECT_EQ(pair.i2, std::optional<double>(0.5));
  // The machine entry has no node, which reads as an empty text and not as an error.
  EXPECT_EQ(pair.machines[0].node, "");
}

}  // namespace
}  // namespace korrimet
