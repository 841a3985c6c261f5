#include "report/speedup_report.h"

#include <gtest/gtest.h>

#include "report/text_pad.h"

namespace korrimet {
namespace {

const FormatSettings kEnglish{".", ","};

struct FakeFacts : MachineFacts {
  bool IsSafeMode() const override { return ++safeModeAsked, safeMode; }
  bool IsRunningInVM() const override { return ++vmAsked, inVm; }
  std::string GetProcessorName() const override { return "Test CPU"; }
  std::string GetOSDescription() const override {
    return "Test OS (Version 6.1, Build 0, 64-bit Edition)";
  }
  bool HyperThreadingEnabled() const override { return true; }
  bool safeMode = true, inVm = false;
  mutable int safeModeAsked = 0, vmAsked = 0;
};

ReportSettings Settings(int builds, int runs = 60) {
  ReportSettings s;
  s.version = "1.2.3";
  s.commandLineUsed = "bench 16 1 8 default depth";
  s.runsCompleted = runs;
  s.buildsTested = builds;
  s.anovaPassed = true;
  return s;
}

// Build b averages base + b x step with a spread of 1% of that.
ResultsTable Table(int builds, double base = 1000000, double step = 10000) {
  ResultsTable table;
  for (int b = 1; b <= builds; ++b) {
    const double average = base + b * step;
    table.Append({b, "/e/" + std::to_string(b), average, 0, 0, average / 100, 20, false, 1});
  }
  return table;
}

TEST(BuildStr, ExampleLine) {
  PairLine pair;
  pair.faster = 2;
  pair.slower = 1;
  pair.fasterNPS = 2345678.9L;
  pair.slowerNPS = 2300000.0L;
  pair.speedupPct = SpeedupPct(pair.fasterNPS, pair.slowerNPS);
  pair.stats.Sp = 12345.6L;
  pair.stats.ConfOk = true;
  EXPECT_EQ(
      BuildStr(pair, kEnglish),
      "2  (2,345,678.9   ) ---> 1  (2,300,000.0   ) --->  1.986%  12,345.6     Yes       No ");
}

TEST(SpeedupReport, TwoBuildsHeaderAndOneLine) {
  ResultsTable table = Table(2);
  FakeFacts facts;
  ReportSettings settings = Settings(2);
  settings.cpuWarmUp = false;
  const auto lines = SpeedupReportLines(table, settings, facts, false, kEnglish);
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
  EXPECT_EQ(
      lines[12],
      "2  (1,020,000.0   ) ---> 1  (1,010,000.0   ) --->  0.990%  10,150.1     Yes       Yes");
  EXPECT_EQ(table.ActiveIndex(), "ANoIdx");
  EXPECT_EQ(table.BoldColumn(), 0);
  EXPECT_EQ(table.Current()->no, 1);
  const std::string text = JoinReportLines(lines);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_NE(text.find("ANOVA: n/a\r\n\r\n"), std::string::npos);
}

TEST(SpeedupReport, ElevenBuildsEveryPair) {
  ResultsTable table = Table(11);
  table.TitleClick(AverageField);  // the report re-sorts by number whatever was chosen
  FakeFacts facts;
  const auto plain = SpeedupReportLines(table, Settings(11), facts, false, kEnglish);
  EXPECT_EQ(plain.size(), 12u + 10u);
  const auto all = SpeedupReportLines(table, Settings(11), facts, true, kEnglish);
  ASSERT_EQ(all.size(), 12u + 55u);
  EXPECT_EQ(all[12].substr(0, 3), "2  ");
  EXPECT_EQ(all[21].substr(0, 4), "11 (");  // build 11 against the control, end of block 1
  EXPECT_EQ(all[66].substr(0, 4), "11 (");
  EXPECT_NE(all[66].find("---> 10 ("), std::string::npos);
  EXPECT_EQ(table.Current()->no, 11);
}

TEST(SpeedupReport, EqualAveragesNameTheHigherNumberFirst) {
  ResultsTable table = Table(2, 1000000, 0);
  FakeFacts facts;
  const auto lines = SpeedupReportLines(table, Settings(2), facts, false, kEnglish);
  EXPECT_EQ(lines[12].substr(0, 3), "2  ");
  EXPECT_NE(lines[12].find("--->  0.000%"), std::string::npos) << lines[12];
  EXPECT_NE(lines[12].find("No        No "), std::string::npos);
}

TEST(SpeedupReport, WideNumbersPushTheLineAndNothingIsCut) {
  ResultsTable table = Table(2, 1500000000, 10000);
  FakeFacts facts;
  const auto lines = SpeedupReportLines(table, Settings(2), facts, false, kEnglish);
  EXPECT_NE(lines[12].find("(1,500,020,000.0) ---> "), std::string::npos) << lines[12];
  EXPECT_GT(Utf16Length(lines[12]), 85u);
}

TEST(SpeedupReport, ConfidenceTexts) {
  const char* expected[] = {"Conf. 99.5%  S.S.", "Conf. 99%    S.S.", "Conf. 95%    S.S."};
  for (int index = 0; index < 3; ++index) {
    ResultsTable table = Table(2);
    FakeFacts facts;
    ReportSettings settings = Settings(2);
    settings.confidenceIndex = index;
    const auto lines = SpeedupReportLines(table, settings, facts, false, kEnglish);
    EXPECT_NE(lines[11].find(expected[index]), std::string::npos) << lines[11];
  }
}

TEST(SpeedupReport, InsideAVirtualMachineNoLineIsSound) {
  ResultsTable table = Table(3);
  FakeFacts facts;
  facts.inVm = true;
  const auto lines = SpeedupReportLines(table, Settings(3), facts, false, kEnglish);
  EXPECT_EQ(lines[4], "Running In VM: Yes");
  EXPECT_EQ(lines[5], "HyperThreading Enabled: N/A");
  EXPECT_EQ(lines[9], "ANOVA: Passed");
  for (std::size_t i = 12; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].substr(lines[i].size() - 3), "No ");
}

TEST(SpeedupReport, MachineFactsAreAskedOnlyForSignificantLines) {
  ResultsTable table = Table(3);
  FakeFacts facts;
  facts.safeMode = false;
  SpeedupReportLines(table, Settings(3), facts, false, kEnglish);
  EXPECT_EQ(facts.safeModeAsked, 1 + 2);  // header, then each significant line
  EXPECT_EQ(facts.vmAsked, 2);            // header lines 5 and 6 only
}

TEST(SpeedupReport, UndefinedPairSaysSoAndTheRestIsUnchanged) {
  ResultsTable table;
  table.Append({1, "/e/1", 1000, 0, 0, 0, 20, false, 1});
  table.Append({2, "/e/2", 1100, 0, 0, 0, 20, false, 1});
  table.Append({3, "/e/3", 0, 0, 0, 5, 20, false, 1});
  FakeFacts facts;
  const auto lines = SpeedupReportLines(table, Settings(3), facts, false, kEnglish);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(
      lines[12],
      "2  (1,100.0       ) ---> 1  (1,000.0       ) ---> 10.000%  0.0          n/a       n/a");
  EXPECT_NE(lines[13].find("--->    n/a%"), std::string::npos) << lines[13];
}

}  // namespace
}  // namespace korrimet
