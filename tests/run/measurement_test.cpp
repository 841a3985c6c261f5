// Where and how the engines run: pinned, side by side, with the facts of each run, and the
// early stop once the paired intervals are narrow enough.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "run/compared_pairs.h"
#include "run/round_places.h"
#include "run/worker_fixture.h"
#include "stats/pair_stats.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::RunWorker;
using test::TempDir;
using test::TestSettings;

TEST(Measurement, EachRunKeepsItsFacts) {
  TempDir dir;
  const auto run = RunWorker(TestSettings({dir.Engine("a", "--perf 1000 --sig 5")}));
  for (const EngineRun& e : run->Result().builds[0].runs) {
    EXPECT_GT(e.wallSeconds, 0);
    // The other load is known where the engine's own CPU time is (Wine does not count it).
    EXPECT_EQ(e.otherLoad.has_value(), e.cpuSeconds.has_value());
    EXPECT_GE(e.cpuSeconds.value_or(0), 0);
  }
}

TEST(Measurement, PinnedEnginesRunOnTheCpusGiven) {
  TempDir dir;
  RunSettings s = TestSettings(
      {dir.Engine("a", "--perf 1000 --sig 5 --cpus-file \"" + dir.File("cpus") + "\"")});
  s.cpus = {0};
  s.tests = 1;
  RunWorker(s);
  EXPECT_EQ(ReadFile(dir.File("cpus")), "0");
}

TEST(Measurement, ConcurrentRoundsRunTheBuildsSideBySide) {
  TempDir dir;
  const std::string args =
      // Long enough that both runs of a round still overlap when starting a process is slow
      // (a loaded machine, or Wine).
      "--perf 1000 --sig 5 --sleep-ms 1500 --times \"" + dir.File("times") + "\" ";
  RunSettings s =
      TestSettings({dir.Engine("a", args + "--cpus-file \"" + dir.File("a.cpus") + "\""),
                    dir.Engine("b", args + "--cpus-file \"" + dir.File("b.cpus") + "\"")});
  s.tests = 2;
  s.concurrent = true;
  s.cpus = {0, 1};
  const auto run = RunWorker(s);
  ASSERT_EQ(run->Result().ending, RunEnding::kComplete) << run->Result().message;
  std::istringstream times(ReadFile(dir.File("times")));
  long long start[4], end[4];
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(times >> start[i] >> end[i]);
  EXPECT_LT(start[1], end[0]);  // the two runs of round 1 overlap
  EXPECT_LT(start[0], end[1]);
  EXPECT_GE(start[2], std::max(end[0], end[1]));  // round 2 began after both had ended
  EXPECT_EQ(ReadFile(dir.File("a.cpus")), "1");   // round 2: each one CPU further
  EXPECT_EQ(ReadFile(dir.File("b.cpus")), "0");
  EXPECT_EQ(run->view.Count("append"), 2);
}

// Copies of one engine whose speed depends on its place only: 10 % faster on CPU 1 side by
// side, or 5 % slower as the first run of a round one after another. In the balanced order
// every copy holds every place equally often and the places are covariates of each pair, so
// the copies come out the same, exactly; kept in list order, the place's effect is reported
// as the builds'.
TEST(Measurement, NoBuildWinsByItsPlace) {
  struct Case {
    const char* name;
    const char* place;
    bool concurrent;
    BuildOrder order;
    int builds;
    double speedupPct;  // of every later copy over the first
  } cases[] = {
      {"side by side", "--cpu-pct 1:10", true, BuildOrder::kBalanced, 2, 0},
      {"side by side as listed", "--cpu-pct 1:10", true, BuildOrder::kList, 2, 10},
      {"as listed", "--first-pct -5 --round-size 2", false, BuildOrder::kList, 2,
       100.0 / 95 * 100 - 100},
      {"balanced", "--first-pct -5 --round-size 2", false, BuildOrder::kBalanced, 2, 0},
      {"balanced, three", "--first-pct -5 --round-size 3", false, BuildOrder::kBalanced, 3, 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // One after another the copies count their runs together, so each knows its place.
    const std::string state = c.concurrent ? "" : " --state \"" + dir.File("runs") + "\"";
    const std::string args = std::string("--perf 1000000 --sig 5000000 ") + c.place + state;
    std::vector<std::string> engines;
    for (int b = 0; b < c.builds; ++b)
      engines.push_back(dir.Engine(std::string(1, char('a' + b)), args));
    RunSettings s = TestSettings(engines);
    s.tests = 2 * RotationRounds(s);
    s.concurrent = c.concurrent;
    s.order = c.order;
    if (c.concurrent) s.cpus = {0, 1};
    const auto run = RunWorker(s);
    const RunResult& r = run->Result();
    ASSERT_EQ(r.ending, RunEnding::kComplete) << c.name << ": " << r.message;
    for (const BuildPair& pair : ComparedPairs(c.builds, false)) {
      const auto paired = PairedOf(r, pair, Confidence::k99);  // what the reports take
      ASSERT_TRUE(paired) << c.name;
      EXPECT_NEAR(static_cast<double>(paired->speedup.speedupPct), c.speedupPct, 1e-9) << c.name;
      EXPECT_NEAR(static_cast<double>(paired->speedup.HalfWidthPct()), 0, 1e-9) << c.name;
    }
  }
}

// Identical copies with noise of their own and a slow first place: in the default order no
// verdict says faster or slower; in list order the control, always first, looks slower.
TEST(Measurement, IdenticalBuildsGetNoVerdictInTheDefaultOrder) {
  for (const BuildOrder order : {BuildOrder::kBalanced, BuildOrder::kList}) {
    TempDir dir;
    const std::string args =
        "--perf 1000000 --sig 5000000 --first-pct -5 --round-size 3 "
        "--noise-pct 0.3 --state \"" +
        dir.File("runs") + "\" --seed ";
    RunSettings s = TestSettings(
        {dir.Engine("a", args + "1"), dir.Engine("b", args + "2"), dir.Engine("c", args + "3")});
    s.tests = 12;
    s.order = order;
    const auto run = RunWorker(s);
    const RunResult& r = run->Result();
    ASSERT_EQ(r.ending, RunEnding::kComplete) << r.message;
    const auto verdicts = Verdicts(r, Confidence::k99, false);
    ASSERT_EQ(verdicts.size(), 2u);
    for (const PairVerdict& v : verdicts)
      EXPECT_EQ(v.verdict.outcome,
                order == BuildOrder::kBalanced ? Outcome::kNoClearDifference : Outcome::kFaster)
          << v.build;
  }
}

TEST(Measurement, PairedIntervalIsNarrowerThanWelchsUnderSharedDrift) {
  TempDir dir;
  const std::string drift = "--sig 5000000 --drift-pct 5 --noise-pct 0.2 ";
  RunSettings s = TestSettings({dir.Engine("a", drift + "--perf 1000000 --seed 1"),
                                dir.Engine("b", drift + "--perf 1010000 --seed 2")});
  s.tests = 12;
  const auto run = RunWorker(s);
  const auto paired = PairedOf(run->Result(), {1, 2}, Confidence::k99);
  ASSERT_TRUE(paired);
  EXPECT_EQ(paired->build, 2);
  EXPECT_NEAR(static_cast<double>(paired->speedup.speedupPct), 1.0, 0.5);
  const BuildRow& a = run->Row(1);
  const BuildRow& b = run->Row(2);
  // Welch's interval at the same two-sided level, 99 %.
  const PairStats welch = ComparePair(b.average, b.stdDev, a.average, a.stdDev, 12, 0.02L);
  const auto welchCi = SpeedupConfidence(b.average, a.average, welch);
  ASSERT_TRUE(welchCi);
  const double welchHalf = static_cast<double>(welchCi->highPct - welchCi->lowPct) / 2;
  EXPECT_LT(static_cast<double>(paired->speedup.HalfWidthPct()), welchHalf / 4);
}

// The target is read on the anytime interval, which at 99 % for three comparisons together
// has its first bound at round 9 in the balanced order of three builds.
TEST(Measurement, StopsAtThePrecisionOnlyWhenTheIntervalsAreNarrow) {
  struct Case {
    const char* noise;
    int rounds;
    bool stopped;
  } cases[] = {{"", 9, true}, {"--noise-pct 3 ", 12, false}};
  for (const auto& c : cases) {
    TempDir dir;
    const std::string args = std::string("--sig 5 ") + c.noise;
    RunSettings s = TestSettings({dir.Engine("a", args + "--perf 1000 --seed 1"),
                                  dir.Engine("b", args + "--perf 1010 --seed 2"),
                                  dir.Engine("c", args + "--perf 990 --seed 3")});
    s.tests = 12;
    s.targetPrecisionPct = 0.25;
    s.allPairs = true;
    const auto run = RunWorker(s);
    const RunResult& r = run->Result();
    EXPECT_EQ(r.ending, RunEnding::kComplete) << c.noise;
    EXPECT_EQ(r.rounds, c.rounds) << c.noise;
    EXPECT_EQ(r.stoppedAtPrecision, c.stopped) << c.noise;
    EXPECT_EQ(r.TestsPerBuild(), c.rounds) << c.noise;
    EXPECT_EQ(dir.Runs("c"), c.rounds) << c.noise;
  }
}

// A known 3 % speedup at 0.5 % noise: the run stops as soon as the anytime verdict is sure,
// long before the tests asked for, and says faster.
TEST(Measurement, UntilClearStopsOnceEveryVerdictIsDecided) {
  TempDir dir;
  const std::string args = "--sig 5000000 --noise-pct 0.5 --seed ";
  RunSettings s = TestSettings({dir.Engine("a", "--perf 1000000 " + args + "1"),
                                dir.Engine("b", "--perf 1030000 " + args + "2")});
  s.tests = 200;
  s.untilClear = true;
  const auto run = RunWorker(s);
  const RunResult& r = run->Result();
  ASSERT_EQ(r.ending, RunEnding::kComplete) << r.message;
  EXPECT_TRUE(r.stoppedClear);
  EXPECT_LT(r.rounds, 30);
  EXPECT_EQ(r.TestsPerBuild(), r.rounds);
  const auto verdicts = Verdicts(r, Confidence::k99, false);
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0].verdict.outcome, Outcome::kFaster);
  EXPECT_EQ(verdicts[0].verdict.method, IntervalMethod::kAnytime);
}

}  // namespace
}  // namespace korrimet
