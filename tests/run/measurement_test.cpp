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

// Two copies of one engine whose speed depends on its place only: 10 % faster on CPU 1 side
// by side, or 5 % slower as the first run of a round one after another. Rotated places
// give each copy every place equally often, and pairing the rounds of a rotation cancels
// the place's effect: the copies come out the same, exactly. Kept in place, the place's
// effect was reported as the builds'.
TEST(Measurement, NoBuildWinsByItsPlace) {
  struct Case {
    const char* name;
    const char* place;
    bool concurrent, alternate;
    std::vector<std::int64_t> first;  // build 1's readings
    double speedupPct;                // of build 2 over build 1, paired
  } cases[] = {
      {"side by side", "--cpu-pct 1:10", true, false, {1000000, 1100000, 1000000, 1100000}, 0},
      {"one after another",
       "--first-pct -5 --round-size 2",
       false,
       false,
       {950000, 950000, 950000, 950000},
       100.0 / 95 * 100 - 100},
      {"alternating",
       "--first-pct -5 --round-size 2",
       false,
       true,
       {950000, 1000000, 950000, 1000000},
       0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // One after another the copies count their runs together, so each knows its place.
    const std::string state = c.concurrent ? "" : " --state \"" + dir.File("runs") + "\"";
    const std::string args = std::string("--perf 1000000 --sig 5000000 ") + c.place + state;
    RunSettings s = TestSettings({dir.Engine("a", args), dir.Engine("b", args)});
    s.tests = 4;
    s.concurrent = c.concurrent;
    s.alternate = c.alternate;
    if (c.concurrent) s.cpus = {0, 1};
    const auto run = RunWorker(s);
    const RunResult& r = run->Result();
    ASSERT_EQ(r.ending, RunEnding::kComplete) << c.name << ": " << r.message;
    EXPECT_EQ(r.Readings(1), c.first) << c.name;
    const auto paired = PairedByRound(r.Readings(2), r.Readings(1), 0.01L, RotationRounds(s));
    ASSERT_TRUE(paired) << c.name;
    EXPECT_NEAR(static_cast<double>(paired->speedupPct), c.speedupPct, 1e-9) << c.name;
    EXPECT_NEAR(static_cast<double>(paired->HalfWidthPct()), 0, 1e-9) << c.name;
    const auto oriented = PairedOf(r, {1, 2}, Confidence::k99);  // what the reports take
    ASSERT_TRUE(oriented) << c.name;
    EXPECT_NEAR(static_cast<double>(oriented->speedup.HalfWidthPct()), 0, 1e-9) << c.name;
    const auto verdict = VerdictOf(r, {1, 2}, Confidence::k99);  // what the verdicts take
    ASSERT_TRUE(verdict) << c.name;
    EXPECT_NEAR(static_cast<double>(verdict->verdict.HalfWidthPct()), 0, 1e-9) << c.name;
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

TEST(Measurement, StopsAtThePrecisionFromRoundFiveOnlyWhenTheIntervalsAreNarrow) {
  struct Case {
    const char* noise;
    int rounds;
    bool stopped;
  } cases[] = {{"", 5, true}, {"--noise-pct 3 ", 8, false}};
  for (const auto& c : cases) {
    TempDir dir;
    const std::string args = std::string("--sig 5 ") + c.noise;
    RunSettings s = TestSettings({dir.Engine("a", args + "--perf 1000 --seed 1"),
                                  dir.Engine("b", args + "--perf 1010 --seed 2"),
                                  dir.Engine("c", args + "--perf 990 --seed 3")});
    s.tests = 8;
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

}  // namespace
}  // namespace korrimet
