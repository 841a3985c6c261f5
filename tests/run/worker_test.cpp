// The worker's orders and four endings, with the fake engine run through the real shell.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "run/worker_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::RunWorker;
using test::TempDir;
using test::TestSettings;

// Gives each test its own directory. Tests that loop over cases make a fresh one per case, so that
// engines with the same name don't share files.
class WorkerTest : public testing::Test {
 protected:
  TempDir dir;
};

TEST_F(WorkerTest, CompleteRunFillsTheResultAndHandsItOver) {
  const std::string baseBuild = dir.Engine("base build", "--perf 100,101,99 --sig 1000");
  const auto run = RunWorker(
      TestSettings({baseBuild, dir.Engine("new", "--perf 110,111,109 --sig 1100 --order perf-sig"),
                    dir.Engine("old", "--perf 100,102,98 --sig 1000 --order same-line")}));
  const RunResult& r = run->Result();
  ASSERT_EQ(r.ending, RunEnding::kComplete) << r.message;
  // The means are 100, 110 and 100 about 103.33, so the sum of squares between builds is 200, over
  // 2 degrees of freedom 100. Within builds it is 2 + 2 + 8 = 12, over 6 degrees 2. F is 100 / 2 =
  // 50.
  EXPECT_NEAR(static_cast<double>(r.omnibusF), 50.0, 1e-9);
  EXPECT_TRUE(r.runLengthOK);  // runs of about ten seconds add up to 20 after two tests
  EXPECT_GT(r.testSeconds, 0);
  const BuildRow& base = run->Row(1);
  EXPECT_EQ(base.build, baseBuild);
  EXPECT_DOUBLE_EQ(base.average, 100.0);
  EXPECT_EQ(base.best, 101);
  EXPECT_EQ(base.worst, 99);
  // The sample deviation: the squares 0 + 1 + 1 are divided by 3 - 1, not by 3.
  EXPECT_DOUBLE_EQ(base.stdDev, 1.0);
  // A run's time is its signature divided by its speed, and the times are averaged. This is
  // slightly more than 1000 / 100, the time at the average speed.
  EXPECT_DOUBLE_EQ(base.avgTimePerRun, (10.0 + 1000.0 / 101 + 1000.0 / 99) / 3);
  EXPECT_DOUBLE_EQ(run->Row(2).average, 110.0);
  EXPECT_EQ(run->Row(3).signature, 1000);
  EXPECT_EQ(r.Readings(3), (std::vector<std::int64_t>{100, 102, 98}));
  // The index starts at 0 here, so this is build 2, while Row and Readings count from 1.
  for (const EngineRun& e : r.builds[1].runs) {
    EXPECT_GT(e.wallSeconds, 0);
    EXPECT_EQ(e.end.kind, ProcessEnd::Kind::kExited);
    EXPECT_EQ(e.end.code, 0);
  }

  // A progress entry comes before the row it belongs to. After the last build a further entry
  // raises the finished tests; in the next round the step starts again at 1 while the runs go on
  // counting.
  const std::vector<std::string> firstRound = {"tests 0 build 0/3 runs 0",
                                               "tests 0 build 1/3 runs 1",
                                               "append 1",
                                               "tests 0 build 2/3 runs 2",
                                               "append 2",
                                               "tests 0 build 3/3 runs 3",
                                               "append 3",
                                               "tests 1 build 3/3 runs 3",
                                               "tests 1 build 1/3 runs 4",
                                               "update 2"};  // round 2 of the balanced order
  const auto& log = run->view.log;
  EXPECT_TRUE(std::equal(firstRound.begin(), firstRound.end(), log.begin()));
  const std::vector<std::string> last = {"tests 3 build 3/3 runs 9", "tests 3 build 3/3 runs 9",
                                         "final", "complete"};
  EXPECT_TRUE(std::equal(last.begin(), last.end(), log.end() - 4));
  EXPECT_EQ(run->view.time.substr(run->view.time.size() - 5), " secs");
}

TEST_F(WorkerTest, FewerThanThreeBuildsOrTestsComputeNoF) {
  // Three tests are too few builds in the last case, and three builds have too few tests in the
  // first two, so each limit is tried by itself.
  struct Case {
    int builds, tests;
  } cases[] = {{3, 1}, {3, 2}, {2, 3}};
  for (const auto& c : cases) {
    TempDir fresh;
    std::vector<std::string> engines;
    for (int b = 1; b <= c.builds; ++b)
      engines.push_back(fresh.Engine(std::to_string(b), "--perf 100,120,90 --sig 1"));
    RunSettings s = TestSettings(engines);
    s.tests = c.tests;
    const auto run = RunWorker(s);
    EXPECT_EQ(run->Result().omnibusF, 0) << c.builds << "x" << c.tests;
    EXPECT_TRUE(run->view.Logged("final"));
    if (c.tests == 1) {
      // The view logs "append" for test 1 and "update" for later ones, so a single round leaves no
      // update.
      EXPECT_EQ(run->view.Count("update"), 0);
      EXPECT_EQ(run->Row(2).stdDev, 0);
      EXPECT_TRUE(run->Result().runLengthOK);  // never evaluated
    }
  }
}

TEST_F(WorkerTest, FailedRunKeepsEveryRowGatheredSoFarAndSaysWhy) {
  // The "-" makes b print no speed in its third run, while its signature line still appears in the
  // details below.
  const auto run = RunWorker(TestSettings({dir.Engine("a", "--perf 100,200,300 --sig 1"),
                                           dir.Engine("b", "--perf 10,20,- --sig 1 --exit 3"),
                                           dir.Engine("c", "--perf 5 --sig 1")}));
  const RunResult& r = run->Result();
  EXPECT_EQ(r.ending, RunEnding::kFailedRun);
  EXPECT_EQ(r.message,
            "Failed to find performance data or signature in program output\n"
            "build 2, test 3: the engine exited with status 3 and printed no "
            "\"Nodes/second    :\"");
  EXPECT_TRUE(run->view.Logged("message " + r.message));
  EXPECT_EQ(run->view.details,
            "===========================\nTotal time (ms) : 247\nNodes searched  : 1");
  EXPECT_EQ(r.failedOutput, run->view.details);
  EXPECT_FALSE(run->view.Logged("final"));
  EXPECT_EQ(r.omnibusF, 0);
  // Rows keep what was read before the failure: a has all three readings, (100 + 200 + 300) / 3,
  // and b only its first two, (10 + 20) / 2.
  EXPECT_DOUBLE_EQ(run->Row(1).average, 200.0);
  EXPECT_DOUBLE_EQ(run->Row(2).average, 15.0);
  EXPECT_DOUBLE_EQ(run->Row(3).average, 5.0);
  EXPECT_EQ(r.builds[0].runs.size(), 3u);
  // The balanced order's round 3 runs c, a, then b, which fails.
  EXPECT_EQ(r.builds[2].runs.size(), 3u);
  EXPECT_EQ(dir.Runs("c"), 3);
  // The view is told of the end after a failure too; RunToEnd would otherwise never return.
  EXPECT_EQ(run->view.log.back(), "complete");
}

TEST_F(WorkerTest, MissingSignatureFailsOnlyWithVerification) {
  for (bool verify : {false, true}) {
    TempDir fresh;
    RunSettings s = TestSettings(
        {fresh.Engine("a", "--perf 100 --sig -"), fresh.Engine("b", "--perf 100 --sig -")});
    // Put in front, c becomes build 1 and moves a and b to 2 and 3. Its signature of 5000 is then
    // there to be carried over by mistake into the builds that print none.
    if (!verify) s.engines.insert(s.engines.begin(), fresh.Engine("c", "--perf 100 --sig 5000"));
    s.verify = verify;
    const auto run = RunWorker(s);
    EXPECT_EQ(run->view.Logged("final"), !verify);
    if (verify) {
      EXPECT_NE(run->Result().message.find("build 1, test 1: the engine printed no "
                                           "\"Nodes searched  :\""),
                std::string::npos);
    } else {
      // Not the signature of the build that ran before it, nor a time computed from that.
      EXPECT_EQ(run->Row(1).signature, 5000);
      EXPECT_EQ(run->Row(2).signature, 0);
      EXPECT_EQ(run->Row(2).avgTimePerRun, 0);
      EXPECT_EQ(run->Row(3).avgTimePerRun, 0);
    }
  }
}

TEST_F(WorkerTest, ChangedSignatureIsFlaggedWithVerification) {
  // The third run of a differs from its first two. That sets the flag on its row alone, and the
  // row shows the 6 from that run.
  RunSettings s = TestSettings(
      {dir.Engine("a", "--perf 100 --sig 5,5,6"), dir.Engine("b", "--perf 100 --sig 5")});
  s.verify = true;
  const auto run = RunWorker(s);
  EXPECT_TRUE(run->Row(1).failedSig);
  EXPECT_EQ(run->Row(1).signature, 6);
  EXPECT_FALSE(run->Row(2).failedSig);
}

TEST_F(WorkerTest, RunLengthMustExceedFifteenSecondsOverTwoTests) {
  // At 1000 nodes per second a signature of 7000 is a run of 7 seconds. 7 + 8 is exactly 15 and
  // not enough, even with 100 seconds in the third test; 7 + 8.001 is just over.
  struct Case {
    const char* sigs;
    bool expected;
  } cases[] = {{"7000,8000,100000", false}, {"7000,8001,8000", true}};
  for (const auto& c : cases) {
    TempDir fresh;
    const auto run =
        RunWorker(TestSettings({fresh.Engine("a", std::string("--perf 1000 --sig ") + c.sigs)}));
    EXPECT_EQ(run->Result().runLengthOK, c.expected) << c.sigs;
  }
}

TEST_F(WorkerTest, StopDuringAnEngineRunLetsItFinishAndUsesNothing) {
  // Built by hand because RunWorker returns only after the end, too late to request a stop.
  test::WorkerRun run(TestSettings({dir.Engine("slow", "--perf 100 --sig 1 --sleep-ms 600")}));
  // Taken before the start, so the whole sleep of 600 ms lies inside the measured time if the
  // engine was left to finish.
  const auto start = std::chrono::steady_clock::now();
  run.Start();
  // The engine counts its run as it starts, then sleeps.
  while (dir.Runs("slow") < 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  run.worker->RequestStop();
  run.RunToEnd();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
  EXPECT_EQ(dir.Runs("slow"), 1);
  EXPECT_EQ(run.Result().ending, RunEnding::kStopped);
  // The run that was under way finished with good numbers, yet its reading is dropped and no build
  // is recorded.
  EXPECT_TRUE(run.Result().builds.empty());
  EXPECT_EQ(run.view.Count("message"), 0);
  EXPECT_FALSE(run.view.Logged("final"));
}

// The window's close step waits for the worker without carrying out hand-offs. A worker
// that has just posted a waiting hand-off must still see the stop request and end.
TEST_F(WorkerTest, StopWhileAWaitingHandOffIsPendingDoesNotDeadlock) {
  test::WorkerRun run(TestSettings({dir.Engine("a", "--perf 100 --sig 1")}));
  run.Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Nothing carries out hand-offs in this loop or the next. The deadline turns a worker that hangs
  // into a failed assertion instead of a test that never ends.
  while (dir.Runs("a") < 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The count rises when the engine starts, so this pause gives it time to exit and the worker
  // time to post its hand-off.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  run.worker->RequestStop();
  // Polls because Wait would block for good on a worker that is stuck.
  while (!run.worker->Finished() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(run.worker->Finished()) << "worker still waits for the interface thread";
  // Now the hand-offs are carried out, and the view must still learn of the end. Its rows stay at
  // 0, so the reading that was pending at the stop never reached it.
  run.RunToEnd();
  EXPECT_EQ(run.view.rows, 0u);
  EXPECT_FALSE(run.view.Logged("final"));
  EXPECT_EQ(dir.Runs("a"), 1);
  EXPECT_EQ(run.Result().ending, RunEnding::kStopped);
}

}  // namespace
}  // namespace korrimet
