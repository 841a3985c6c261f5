// The worker's orders and four endings, with the fake engine run through the real shell.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "run/worker_fixture.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ScriptEngine;
using test::TempDir;
using test::WorkerRun;
using test::WorkerSettings;

class WorkerTest : public testing::Test {
 protected:
  // An engine whose successive runs print the listed values.
  std::string Engine(const std::string& name, const std::string& args) {
    return ScriptEngine(dir.File(name), "--state '" + dir.File(name + ".state") + "' " + args);
  }
  int Runs(const std::string& name) {
    return std::atoi(test::ReadFile(dir.File(name + ".state")).c_str());
  }

  TempDir dir;
};

TEST_F(WorkerTest, CompleteRunFillsTheTableAndHandsOverTheOmnibusF) {
  WorkerSettings s;
  s.engines = {Engine("base build", "--perf 100,101,99 --sig 1000"),
               Engine("new", "--perf 110,111,109 --sig 1100 --order perf-sig"),
               Engine("old", "--perf 100,102,98 --sig 1000 --order same-line")};
  WorkerRun run(s);
  run.Start();
  run.RunToEnd();
  ASSERT_FALSE(run.Failed()) << run.ErrorText();

  EXPECT_NEAR(static_cast<double>(run.view.omnibusF), 50.0, 1e-9);
  EXPECT_TRUE(run.view.done);
  const BuildRow& base = run.view.Row(1);
  EXPECT_EQ(base.build, s.engines[0]);
  EXPECT_DOUBLE_EQ(base.average, 100.0);
  EXPECT_EQ(base.best, 101);
  EXPECT_EQ(base.worst, 99);
  EXPECT_DOUBLE_EQ(base.stdDev, 1.0);
  EXPECT_DOUBLE_EQ(base.avgTimePerRun, (10.0 + 1000.0 / 101 + 1000.0 / 99) / 3);
  EXPECT_DOUBLE_EQ(run.view.Row(2).average, 110.0);
  EXPECT_EQ(run.view.Row(3).signature, 1000);

  const std::vector<std::string> firstRound = {"build 1",  "append 1", "build 2",
                                               "append 2", "build 3",  "append 3",
                                               "tests 1",  "build 1",  "update 1"};
  EXPECT_TRUE(std::equal(firstRound.begin(), firstRound.end(), run.view.log.begin()));
  const std::vector<std::string> last = {"tests 3", "final", "complete"};
  EXPECT_TRUE(std::equal(last.begin(), last.end(), run.view.log.end() - 3));
  EXPECT_EQ(run.view.time.substr(run.view.time.size() - 5), " secs");
}

TEST_F(WorkerTest, OneTestPerBuildOnlyAppendsAndComputesNoF) {
  WorkerSettings s;
  s.engines = {Engine("a", "--perf 100 --sig 1"), Engine("b", "--perf 90 --sig 1"),
               Engine("c", "--perf 80 --sig 1")};
  s.tests = 1;
  WorkerRun run(s);
  run.Start();
  run.RunToEnd();
  EXPECT_EQ(run.view.Count("append"), 3);
  EXPECT_EQ(run.view.Count("update"), 0);
  EXPECT_EQ(run.view.Row(2).stdDev, 0);
  EXPECT_TRUE(run.view.runLengthOK);  // never evaluated
  EXPECT_EQ(run.view.omnibusF, 0);
  EXPECT_TRUE(run.view.Logged("final"));
}

TEST_F(WorkerTest, TwoBuildsComputeNoF) {
  WorkerSettings s;
  s.engines = {Engine("a", "--perf 100,120,130 --sig 1"), Engine("b", "--perf 90,80,85 --sig 1")};
  WorkerRun run(s);
  run.Start();
  run.RunToEnd();
  EXPECT_EQ(run.view.omnibusF, 0);
  EXPECT_TRUE(run.view.Logged("final"));
}

TEST_F(WorkerTest, FailedRunKeepsEveryRowGatheredSoFar) {
  WorkerSettings s;
  s.engines = {Engine("a", "--perf 100,200,300 --sig 1"), Engine("b", "--perf 10,20,- --sig 1"),
               Engine("c", "--perf 5 --sig 1")};
  WorkerRun run(s);
  run.Start();
  run.RunToEnd();
  ASSERT_FALSE(run.Failed());
  EXPECT_TRUE(
      run.view.Logged("message Failed to find performance data or signature in program output"));
  EXPECT_FALSE(run.view.Logged("final"));
  EXPECT_EQ(run.view.omnibusF, -1);  // untouched
  EXPECT_TRUE(run.view.done);
  EXPECT_DOUBLE_EQ(run.view.Row(1).average, 200.0);
  EXPECT_DOUBLE_EQ(run.view.Row(2).average, 15.0);
  EXPECT_DOUBLE_EQ(run.view.Row(3).average, 5.0);
  EXPECT_EQ(Runs("c"), 2);
  EXPECT_EQ(run.view.log.back(), "complete");
}

TEST_F(WorkerTest, MissingSignatureFailsOnlyWithVerification) {
  for (bool verify : {false, true}) {
    TempDir fresh;
    WorkerSettings s;
    s.engines = {ScriptEngine(fresh.File("a"), "--perf 100 --sig -"),
                 ScriptEngine(fresh.File("b"), "--perf 100 --sig -")};
    s.verify = verify;
    WorkerRun run(s);
    run.Start();
    run.RunToEnd();
    EXPECT_EQ(run.view.Logged("final"), !verify);
    if (!verify) {
      EXPECT_EQ(run.view.Row(2).signature, 0);
      EXPECT_EQ(run.view.Row(2).avgTimePerRun, 0);
    }
  }
}

TEST_F(WorkerTest, ChangedSignatureIsFlaggedWithVerification) {
  WorkerSettings s;
  s.engines = {Engine("a", "--perf 100 --sig 5,5,6"), Engine("b", "--perf 100 --sig 5")};
  s.verify = true;
  WorkerRun run(s);
  run.Start();
  run.RunToEnd();
  EXPECT_TRUE(run.view.Row(1).failedSig);
  EXPECT_EQ(run.view.Row(1).signature, 6);
  EXPECT_FALSE(run.view.Row(2).failedSig);
}

TEST_F(WorkerTest, RunLengthMustExceedFifteenSecondsOverTwoTests) {
  struct Case {
    const char* sigs;
    bool expected;
  } cases[] = {{"7000,8000,100000", false}, {"7000,8001,8000", true}};
  for (const auto& c : cases) {
    TempDir fresh;
    WorkerSettings s;
    s.engines = {ScriptEngine(fresh.File("a"),
                              "--state '" + fresh.File("s") + "' --perf 1000 --sig " + c.sigs)};
    WorkerRun run(s);
    run.Start();
    run.RunToEnd();
    EXPECT_EQ(run.view.runLengthOK, c.expected) << c.sigs;
  }
}

TEST_F(WorkerTest, ErrorsEndTheRunAsFatal) {
  struct Case {
    const char* perf;
    const char* message;
  } cases[] = {{"0", "Floating point division by zero"},
               {"99999999999999999999", "'99999999999999999999' is not a valid integer value"}};
  for (const auto& c : cases) {
    TempDir fresh;
    WorkerSettings s;
    s.engines = {ScriptEngine(fresh.File("a"), std::string("--sig 1 --perf ") + c.perf)};
    WorkerRun run(s);
    run.Start();
    run.RunToEnd();
    ASSERT_TRUE(run.Failed());
    EXPECT_EQ(run.ErrorText(), c.message);
    EXPECT_TRUE(run.view.done);
    EXPECT_FALSE(run.view.Logged("final"));
    EXPECT_EQ(run.view.log.back(), "complete");
  }
}

TEST_F(WorkerTest, StopDuringAnEngineRunLetsItFinishAndUsesNothing) {
  WorkerSettings s;
  s.engines = {Engine("slow", "--perf 100 --sig 1 --sleep-ms 600")};
  WorkerRun run(s);
  const auto start = std::chrono::steady_clock::now();
  run.Start();
  // The engine counts its run as it starts, then sleeps.
  while (Runs("slow") < 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  run.worker->Terminate();
  run.RunToEnd();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
  EXPECT_EQ(Runs("slow"), 1);
  EXPECT_EQ(run.view.table.RowCount(), 0u);
  EXPECT_EQ(run.view.Count("message"), 0);
  EXPECT_FALSE(run.view.Logged("final"));
  EXPECT_TRUE(run.view.done);
  EXPECT_FALSE(run.Failed());
}

// The window's close step waits for Done without carrying out hand-offs. A worker that has
// just posted a waiting hand-off must still see the stop request and end.
TEST_F(WorkerTest, StopWhileAWaitingHandOffIsPendingDoesNotDeadlock) {
  WorkerSettings s;
  s.engines = {Engine("a", "--perf 100 --sig 1")};
  WorkerRun run(s);
  run.Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Runs("a") < 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  run.worker->Terminate();
  while (!(run.view.done && run.worker->Finished()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(run.worker->Finished()) << "worker still waits for the interface thread";
  run.RunToEnd();
  EXPECT_EQ(run.view.table.RowCount(), 0u);
  EXPECT_FALSE(run.view.Logged("final"));
  EXPECT_EQ(Runs("a"), 1);
}

}  // namespace
}  // namespace korrimet
