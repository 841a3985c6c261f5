// The verdicts in words and as Markdown, and the JSON's verdicts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "documents/json_export.h"
#include "report/verdict_markdown.h"
#include "report/verdict_text.h"
#include "run/failed_run.h"
#include "support/fixed_run.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

// The last line gets its newline too, so a golden file has to end in one, and an empty block gives
// an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The order of the steps matters: the text block is compared while the run is still as the fixture
// made it, and the two warnings go in afterwards, for the Markdown alone. Setting them earlier
// would put them into the run that verdict.txt is compared with.
TEST(VerdictReport, GoldenBlockAndMarkdownOfAFixedRun) {
  RunResult run = test::FixedRun();
  EXPECT_EQ(Joined(VerdictBlock(run, Confidence::k99, true, {})),
            test::ReadFile(GOLDEN "/verdict.txt"));
  // A warning of the machine's and one of build 3's, to be footnotes.
  run.noiseStart.loadAverage = 1.2;
  // Indices count from 0, so this is the second reading of the third build.
  run.builds[2].runs[1].perfTokenLines = 2;
  EXPECT_EQ(VerdictMarkdown(run, Confidence::k99, true, test::FixedMachine(), "1.2.3", {}),
            test::ReadFile(GOLDEN "/verdict.md"));
}

// Where the builds ran and in which order, and why the run ended where it did.
TEST(VerdictMarkdown, SaysHowTheRunWasMadeAndWhyItEnded) {
  // A case holds one change to a fresh fixed run and the text that must then appear somewhere in
  // the Markdown. The newline that closes most of these fragments is part of the check: nothing
  // may follow on that line.
  const struct {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so a case has to carry its
    // values in its own body.
    void (*change)(RunResult&);
    const char* line;
  } cases[] = {
      {"balanced on CPUs",
       [](RunResult& r) {
         r.settings.order = BuildOrder::kBalanced;
         // Neighbouring CPUs are shown as a range: {2, 3} becomes 2-3, and {0, 1, 2} further down
         // becomes 0-2.
         r.settings.cpus = {2, 3};
       },
       "- Order: balanced, one build at a time on CPU 2-3\n"},
      {"side by side", [](RunResult& r) { r.settings.concurrent = true; },
       "- Order: side by side, each build on the same CPU every round\n"},
      {"side by side, balanced",
       [](RunResult& r) {
         r.settings.concurrent = true;
         r.settings.order = BuildOrder::kBalanced;
         r.settings.cpus = {0, 1, 2};
       },
       "- Order: side by side on CPU 0-2, balanced over the CPUs\n"},
      {"clear",
       [](RunResult& r) {
         // The fixed run has 4 rounds and asks for 4. Asking for 30 makes it one that ended early,
         // so the asked and done counts differ.
         r.settings.tests = 30;
         r.stoppedClear = true;
       },
       "- Tests per build: 30 asked, 4 done\n- End: stopped at round 4: every verdict is clear\n"},
      {"precision",
       [](RunResult& r) {
         r.settings.tests = 30;
         r.settings.targetPrecisionPct = 50;
         r.stoppedAtPrecision = true;
       },
       "- End: stopped at round 4: the target precision was reached\n"},
      {"stopped",
       [](RunResult& r) {
         r.settings.tests = 30;
         r.ending = RunEnding::kStopped;
         // Just the first build gets a fifth reading, as when a stop comes in the middle of a
         // round. The rounds field stays at 4, yet the text must name round 5, the one under way.
         r.builds[0].runs.push_back(r.builds[0].runs.back());
         r.builds[0].runs.back().test = 5;
       },
       "- End: stopped at round 5 of 30\n"},
      {"stopped in the warm-up",
       [](RunResult& r) {
         r.ending = RunEnding::kStopped;
         // The builds and the round count are cleared together, to agree that nothing was
         // measured. The tests asked for stay at 4, hence "4 asked, 0 done", and the missing
         // verdict is stated right after the end line.
         r.builds.clear();
         r.rounds = 0;
       },
       "- Tests per build: 4 asked, 0 done\n- End: stopped before the first test\n\nNo verdict"},
      {"failed",
       [](RunResult& r) {
         // The message has two lines, the general one and the detail. The report puts its own
         // words in place of the first and keeps the second, with the quotation marks unescaped.
         r.ending = RunEnding::kFailedRun;
         r.message =
             std::string(kFailedRunMessage) + "\nbuild 2, test 4: the engine printed no \"x\"";
       },
       "- End: a run failed: build 2, test 4: the engine printed no \"x\"\n"},
      {"error",
       [](RunResult& r) {
         // The asterisks would turn the word into emphasis in Markdown, so they must come out with
         // backslashes.
         r.ending = RunEnding::kError;
         r.message = "No *shell*";
       },
       "- End: an error ended it: No \\*shell\\*\n"},
  };
  for (const auto& c : cases) {
    // A new run for each case, because the changes are made in place and would otherwise pile up.
    RunResult run = test::FixedRun();
    c.change(run);
    const std::string md =
        VerdictMarkdown(run, Confidence::k99, false, test::FixedMachine(), "1", {});
    EXPECT_NE(md.find(c.line), std::string::npos) << c.name << "\n" << md;
  }
}

// With true, three builds give 3 * 2 / 2 = 3 comparisons, which with the heading makes 4 lines.
// With false the later builds are compared with the control alone: 2 comparisons, 3 lines.
TEST(VerdictReport, EachLaterBuildAgainstEachEarlierOne) {
  // b is about 10 % faster than a and c; only a is the control.
  const auto lines = VerdictBlock(test::FixedRun(), Confidence::k95, true, {});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "Verdict (95% two-sided, paired by round, fixed, 4 rounds, for all 3 comparisons "
            "together; builds ran in one order: a place effect would read as a difference):");
  // Searching backwards from position 0 can match only there, so a result of 0 means "starts
  // with". The figure is cut after "10." to leave its decimals open.
  EXPECT_EQ(lines[1].rfind("b is 10.", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("% faster than a (control): +"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[3].rfind("c is ", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find("% slower than b: -"), std::string::npos) << lines[3];
  EXPECT_EQ(VerdictBlock(test::FixedRun(), Confidence::k95, false, {}).size(), 3u);
}

TEST(VerdictReport, NoVerdictBeforeThreeRounds) {
  RunResult run = test::FixedRun();
  // The readings and the round count are separate fields and have to be cut to the same length.
  for (BuildResult& build : run.builds) build.runs.resize(2);
  run.rounds = 2;
  // The text block leaves out even its heading, while the Markdown says in a sentence why there is
  // no verdict.
  EXPECT_TRUE(VerdictBlock(run, Confidence::k99, true, {}).empty());
  EXPECT_NE(VerdictMarkdown(run, Confidence::k99, true, test::FixedMachine(), "1", {})
                .find("\nNo verdict: it needs 3 rounds.\n"),
            std::string::npos);
}

// The fixed run repeated to 12 rounds, so that the confidence sequence of a run with a
// target has its bound.
RunResult LongRun() {
  RunResult run = test::FixedRun();
  for (BuildResult& build : run.builds)
    for (int t = 4; t < 12; ++t) {
      // For t from 4 to 11 the index t % 4 runs through 0 to 3 twice, so the copies come from the
      // original four readings. The builds repeat the same round at the same t, which keeps the
      // pairs by round intact. Test numbers count from 1: t = 4 becomes test 5.
      build.runs.push_back(build.runs[static_cast<std::size_t>(t % 4)]);
      build.runs.back().test = t + 1;
    }
  // Asked and done are set alike, so the run counts as complete.
  run.rounds = run.settings.tests = 12;
  return run;
}

TEST(VerdictReport, TheTargetPrecisionSaysWhetherTheRunReachedIt) {
  const struct {
    double target;
    bool stopped;
    const char* line;
  } cases[] = {
      {50, true, "stopped at round 12: every verdict within ±50%"},
      {50, false, "at round 12: every verdict within ±50%"},
      {0.01, false, "the target ±0.01% was not reached by round 12: c against a is within ±"},
  };
  for (const auto& c : cases) {
    RunResult run = LongRun();
    run.settings.targetPrecisionPct = c.target;
    run.stoppedAtPrecision = c.stopped;
    const auto lines = VerdictBlock(run, Confidence::k99, false, {});
    // Asserted, not expected: taking the first or last element of an empty vector would be
    // undefined.
    ASSERT_FALSE(lines.empty());
    // A run with a target is judged by the anytime-valid method, where the heading of the plain
    // fixed run says "fixed".
    EXPECT_NE(lines[0].find(", anytime-valid, 12 rounds"), std::string::npos) << lines[0];
    EXPECT_EQ(lines.back().rfind(c.line, 0), 0u) << lines.back();
  }
  EXPECT_EQ(TargetPrecisionText(test::FixedRun(), Confidence::k99, false, {}), "");
  // Beyond the most rounds a run may have, more rounds are no answer.
  RunResult fine = LongRun();
  fine.settings.targetPrecisionPct = 0.05;
  const std::string lines = Joined(VerdictBlock(fine, Confidence::k99, false, {}));
  EXPECT_NE(lines.find("; no run of up to 1000 rounds would resolve ±0.05%: the machine must "
                       "be quieter\n"),
            std::string::npos)
      << lines;
}

TEST(VerdictMarkdown, MarkupInNamesAndTheCommandIsShownAsItStands) {
  RunResult run = test::FixedRun();
  // The table shows the last part of the path. A bare | in it would end the table cell, and the
  // asterisks would become markup.
  run.settings.engines = {"/e/a|*x*", "/e/b", "/e/c"};
  run.settings.commandLine = "bench `16`";
  const std::string md =
      VerdictMarkdown(run, Confidence::k99, false, test::FixedMachine(), "1", {});
  // A code span that holds backticks needs a longer fence, here two, with a space inside at both
  // ends.
  EXPECT_NE(md.find(": `` bench `16` ``, 4 rounds"), std::string::npos) << md;
  EXPECT_NE(md.find("| b | a\\|\\*x\\* (control) |"), std::string::npos) << md;
}

TEST(JsonExport, VerdictsCarryExactlyTheirKeys) {
  const RunResult run = test::FixedRun();
  const auto machine = test::FixedMachine();
  // The pairs are computed from the report form of the run, and the export then gets the run and
  // the finished pairs side by side.
  const ReportRun report = ReportRunOf(run, Confidence::k99, "1");
  const auto doc = nlohmann::json::parse(RunJson(
      run, Confidence::k99, ComparePairs(report, Confidence::k99, false, machine), machine, "1"));
  ASSERT_EQ(doc["verdicts"].size(), 2u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : doc["verdicts"][1].items()) keys.push_back(key);
  // Sorting makes the check independent of the order of the keys, so the expected list must be
  // alphabetical. Comparing whole lists catches an extra key as well as a missing one.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"against", "against_name", "build", "ci_high_pct",
                                            "ci_low_pct", "comparisons", "df", "half_width_pct",
                                            "level", "method", "name", "outcome", "rounds",
                                            "rounds_for_target", "speedup_pct", "target_pct"}));
  // The array counts from 0 but the build numbers in it from 1: the second verdict is build 3, c,
  // against build 1, a.
  const auto& v = doc["verdicts"][1];
  EXPECT_EQ(v["build"], 3);
  EXPECT_EQ(v["against"], 1);
  EXPECT_EQ(v["name"], "c");
  EXPECT_EQ(v["against_name"], "a");
  EXPECT_EQ(v["method"], "fixed");
  // Pairing by round gives 4 differences, which leave 4 - 1 = 3 degrees of freedom.
  EXPECT_EQ(v["df"], 3);
  EXPECT_EQ(v["comparisons"], 2);
  // The allowed error of 0.01 is split over the 2 comparisons: 1 - 0.01 / 2 = 0.995.
  EXPECT_EQ(v["level"], 0.995);  // 99 % for both verdicts together
  EXPECT_EQ(v["target_pct"], 1.0);
  EXPECT_EQ(doc["builds"][1]["name"], "b");
  // pairs[].paired: the later build against the earlier, whichever is faster.
  EXPECT_LT(doc["pairs"][1]["paired"]["speedup_pct"].get<double>(), 0);
}

}  // namespace
}  // namespace korrimet
