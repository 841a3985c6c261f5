/*
 * Checks the text report that compares builds pair by pair, from a single formatted line up to the
 * whole text against a stored file. Most tests make a ReportRun from plain numbers with Builds()
 * and send it through Lines(), which has ComparePairs() judge the pairs and SpeedupReportLines()
 * write them. Others start from a RunResult and go through ReportRunOf(), which decides the ANOVA
 * and the number of rounds that count. The report opens with 12 fixed lines, the column titles
 * last, so index 12 is the first pair throughout.
 */
#include "report/speedup_report.h"

#include <gtest/gtest.h>

#include "report/text_pad.h"
#include "support/fixed_run.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

// Fixed separators and a fixed machine keep the expected texts the same wherever the tests run.
const FormatSettings kEnglish{".", ","};
const MachineSnapshot kMachine{"Test OS (Version 6.1, Build 0, 64-bit Edition)",
                               "Test CPU",
                               true,
                               false,
                               true,
                               "",
                               std::nullopt,
                               std::nullopt};

// Build b averages base + b x step with a spread of 1% of that.
ReportRun Builds(int builds, int runs = 60, double base = 1000000, double step = 10000) {
  // With the defaults, build 1 averages 1,010,000 with a spread of 10,100 and build 2 averages
  // 1,020,000 with 10,200. A higher build number is thus the faster one as long as step is
  // positive.
  ReportRun run;
  run.version = "1.2.3";
  run.commandLineUsed = "bench 16 1 8 default depth";
  run.runsCompleted = runs;
  run.buildsTested = builds;
  run.anovaPassed = true;
  for (int b = 1; b <= builds; ++b) {
    const double average = base + b * step;
    run.rows.push_back({b, "/e/" + std::to_string(b), average, 0, 0, average / 100, 20, false, 1});
  }
  return run;
}

// The same machine goes to both calls, since it decides the lines at the top as well as whether a
// pair may count as sound. Without allPairs, builds are compared with build 1 alone.
std::vector<std::string> Lines(const ReportRun& run, bool allPairs = false,
                               Confidence confidence = Confidence::k99,
                               const MachineSnapshot& machine = kMachine) {
  return SpeedupReportLines(run, confidence, ComparePairs(run, confidence, allPairs, machine),
                            machine, kEnglish);
}

TEST(BuildStr, ExampleLine) {
  PairLine pair;
  pair.faster = 2;
  pair.slower = 1;
  pair.fasterNPS = 2345678.9L;
  pair.slowerNPS = 2300000.0L;
  // 2345678.9 / 2300000 is 1.01986, shown as 1.986%.
  pair.speedupPct = SpeedupPct(pair.fasterNPS, pair.slowerNPS);
  pair.stats.sp = 12345.6L;
  // Just the confidence flag is set; the last column stays at its default and reads No.
  pair.stats.confOk = true;
  EXPECT_EQ(
      BuildStr(pair, kEnglish),
      "2  (2,345,678.9   ) ---> 1  (2,300,000.0   ) --->  1.986%  12,345.6     Yes       No ");
}

TEST(SpeedupReport, GoldenReportOfAFixedRun) {
  const RunResult run = test::FixedRun();
  const ReportRun report = ReportRunOf(run, Confidence::k99, "1.2.3");
  const auto machine = test::FixedMachine();
  std::string text;
  // All pairs are asked for, and the empty thousands separator leaves the numbers ungrouped. The
  // text must equal the stored file to the byte, so a change of wording or padding means changing
  // that file too.
  for (const auto& line :
       SpeedupReportLines(report, Confidence::k99,
                          ComparePairs(report, Confidence::k99, true, machine), machine, {".", ""}))
    text += line + "\n";
  EXPECT_EQ(text, test::ReadFile(GOLDEN "/report.txt"));
}

TEST(SpeedupReport, TwoBuildsHeaderAndOneLine) {
  // Builds() marks the ANOVA as passed, yet the report must say n/a, since with two builds the
  // pair itself is the whole comparison. With three builds the same flag prints as Passed.
  ReportRun run = Builds(2);
  run.cpuWarmUp = false;
  const auto lines = Lines(run);
  ASSERT_EQ(lines.size(), 13u);
  const std::vector<std::string> header = {
      "Korrimet: 1.2.3",
      "Test OS (Version 6.1, Build 0, 64-bit Edition)",
      "Test CPU",
      "SafeMode: Yes",
      "Running In VM: No ",
      "HyperThreading Enabled: Yes",
      "CPU Warmup: No ",
      "Command Line: bench 16 1 8 default depth",
      "Tests per Build: 60",
      "ANOVA: n/a",
      "",
      "                Engine# (NPS)                     Speedup     Sp     Conf. 99%    S.S."};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12), header);
  EXPECT_EQ(Utf16Length(lines[11]), 86u);
  // The speedup is 1,020,000 / 1,010,000 = 1.00990. Sp pools the two spreads: the root of (10100²
  // + 10200²) / 2 is 10150.1.
  EXPECT_EQ(
      lines[12],
      "2  (1,020,000.0   ) ---> 1  (1,010,000.0   ) --->  0.990%  10,150.1     Yes       Yes");
  // Joining ends each line with CR LF, the last one included; the empty line after the ANOVA
  // therefore shows as two line ends in a row.
  const std::string text = JoinReportLines(lines);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_NE(text.find("ANOVA: n/a\r\n\r\n"), std::string::npos);
}

TEST(SpeedupReport, ElevenBuildsEveryPair) {
  // Ten builds are set against the control. Every pair of 11 builds makes 11 x 10 / 2 = 55.
  EXPECT_EQ(Lines(Builds(11)).size(), 12u + 10u);
  const auto all = Lines(Builds(11), true);
  ASSERT_EQ(all.size(), 12u + 55u);
  // Pairs are grouped by the lower build number: the ten against build 1 fill indexes 12 to 21,
  // and index 66 holds the last, 11 against 10.
  EXPECT_EQ(all[12].substr(0, 3), "2  ");
  EXPECT_EQ(all[21].substr(0, 4), "11 (");  // build 11 against the control, end of block 1
  EXPECT_EQ(all[66].substr(0, 4), "11 (");
  EXPECT_NE(all[66].find("---> 10 ("), std::string::npos);
}

TEST(SpeedupReport, EqualAveragesNameTheHigherNumberFirst) {
  // A step of 0 gives both builds the same average, so neither is faster and the order has to come
  // from the build numbers.
  const auto lines = Lines(Builds(2, 60, 1000000, 0));
  EXPECT_EQ(lines[12].substr(0, 3), "2  ");
  EXPECT_NE(lines[12].find("--->  0.000%"), std::string::npos) << lines[12];
  EXPECT_NE(lines[12].find("No        No "), std::string::npos);
}

TEST(SpeedupReport, WideNumbersPushTheLineAndNothingIsCut) {
  // The number field is 14 characters wide and 1,500,020,000.0 needs 15, so the closing bracket
  // and all after it move right. An ordinary line is 85 long.
  const auto lines = Lines(Builds(2, 60, 1500000000, 10000));
  EXPECT_NE(lines[12].find("(1,500,020,000.0) ---> "), std::string::npos) << lines[12];
  EXPECT_GT(Utf16Length(lines[12]), 85u);
}

TEST(SpeedupReport, ConfidenceTexts) {
  // Each text has the same length of 17, so the S.S. title keeps its column whatever the level is.
  const struct {
    Confidence confidence;
    const char* text;
  } cases[] = {{Confidence::k99_5, "Conf. 99.5%  S.S."},
               {Confidence::k99, "Conf. 99%    S.S."},
               {Confidence::k95, "Conf. 95%    S.S."},
               {Confidence::kNone, "Conf.        S.S."}};
  // skip
  for (const auto& c : cases)
    EXPECT_NE(Lines(Builds(2), false, c.confidence)[11].find(c.text), std::string::npos) << c.text;
}

TEST(SpeedupReport, InsideAVirtualMachineNoLineIsSound) {
  // The empty optional stands for a hyper-threading state that is not known, which prints as N/A
  // and not as No.
  const MachineSnapshot vm{"OS", "CPU", true, true, std::nullopt, "", std::nullopt, std::nullopt};
  const auto lines = Lines(Builds(3), false, Confidence::k99, vm);
  EXPECT_EQ(lines[4], "Running In VM: Yes");
  EXPECT_EQ(lines[5], "HyperThreading Enabled: N/A");
  EXPECT_EQ(lines[9], "ANOVA: Passed");
  // Starts behind the 12 opening lines. Builds with this spacing and spread earn a Yes in the last
  // column on kMachine, so the No comes from the virtual machine.
  for (std::size_t i = 12; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].substr(lines[i].size() - 3), "No ");
}

TEST(SpeedupReport, UndefinedPairSaysSoAndTheRestIsUnchanged) {
  ReportRun run = Builds(3);
  // Builds 1 and 2 have averages but no spread: the speedup of 10% can be worked out, the
  // significance cannot. Build 3 averages 0, so its speedup would need a division by zero and
  // prints n/a.
  run.rows[0] = {1, "/e/1", 1000, 0, 0, 0, 20, false, 1};
  run.rows[1] = {2, "/e/2", 1100, 0, 0, 0, 20, false, 1};
  run.rows[2] = {3, "/e/3", 0, 0, 0, 5, 20, false, 1};
  const auto lines = Lines(run);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(
      lines[12],
      "2  (1,100.0       ) ---> 1  (1,000.0       ) ---> 10.000%  0.0          n/a       n/a");
  EXPECT_NE(lines[13].find("--->    n/a%"), std::string::npos) << lines[13];
}

TEST(SpeedupReport, ReportRunOfAResultJudgesTheAnovaAtTheConfidence) {
  RunResult result = test::FixedRun();
  // The degrees of freedom are 3 - 1 = 2 between builds and 3 x 4 - 3 = 9 within them. An F of 10
  // lies between the two limits, so the verdict must change with the level.
  result.omnibusF = 10;  // Fcrit(2, 9) is 8.02 at 99 %, 10.11 at 99.5 %
  EXPECT_TRUE(ReportRunOf(result, Confidence::k99, "v").anovaPassed);
  EXPECT_FALSE(ReportRunOf(result, Confidence::k99_5, "v").anovaPassed);
  const ReportRun run = ReportRunOf(result, Confidence::k99, "v");
  EXPECT_EQ(run.runsCompleted, 4);
  EXPECT_EQ(run.buildsTested, 3);
  EXPECT_EQ(run.rows.size(), 3u);
  EXPECT_FALSE(run.cpuWarmUp);
}

// A run that ended after 4 of 30 rounds stands on those 4: its Welch intervals are those of
// a complete run of 4 tests, not the narrower ones 30 tests would give.
TEST(SpeedupReport, AnIncompleteRunStandsOnTheRoundsDone) {
  const RunResult complete = test::FixedRun();
  RunResult stopped = complete;
  // Only the planned number changes; the builds still hold the readings of 4 rounds.
  stopped.settings.tests = 30;
  for (RunEnding ending : {RunEnding::kStopped, RunEnding::kFailedRun, RunEnding::kError}) {
    stopped.ending = ending;
    const ReportRun run = ReportRunOf(stopped, Confidence::k99, "v");
    EXPECT_EQ(run.runsCompleted, 4);
    const auto expected =
        ComparePairs(ReportRunOf(complete, Confidence::k99, "v"), Confidence::k99, true, kMachine);
    const auto pairs = ComparePairs(run, Confidence::k99, true, kMachine);
    // Fatal, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(pairs.size(), expected.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      ASSERT_TRUE(pairs[i].speedupCI && expected[i].speedupCI);
      // Compared exactly: the same readings and the same round count must go through the same
      // arithmetic.
      EXPECT_EQ(pairs[i].speedupCI->lowPct, expected[i].speedupCI->lowPct) << i;
      EXPECT_EQ(pairs[i].speedupCI->highPct, expected[i].speedupCI->highPct) << i;
    }
  }
}

}  // namespace
}  // namespace korrimet
