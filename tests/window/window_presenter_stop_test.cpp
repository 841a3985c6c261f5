// Stop, Stop Now and closing the window during a run, and the presenter destroyed while
// its worker runs.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "window/ini_file.h"
#include "window/presenter_fixture.h"
#include "window/window_presenter.h"

namespace korrimet {
namespace {

using test::PresenterTest;
using test::ReadFile;

// One button carries the whole cycle: the first press starts the run, the next asks it to stop,
// and a third, while the stop is pending, ends the engine at once.
TEST_F(PresenterTest, StopEndsTheRunKeepingItsRowsAndTheCsv) {
  Open("TestsPerBuild=50\n", {dir.Engine("a", "--perf 100 --sig 1000 --sleep-ms 100"),
                              dir.Engine("b", "--perf 110 --sig 1000 --sleep-ms 100")});
  presenter->BeginOrStop();
  RunUntil([&] { return presenter->Result().rounds >= 2; });
  presenter->BeginOrStop();
  // Checked before RunToEnd, since the caption changes with the press and not with the run's end.
  EXPECT_EQ(presenter->BeginCaption(), "Stop Now");
  RunToEnd();
  EXPECT_EQ(presenter->Result().ending, RunEnding::kStopped);
  EXPECT_EQ(presenter->RowCount(), 2);
  EXPECT_EQ(presenter->BeginCaption(), "Begin Tests");
  EXPECT_TRUE(presenter->Buttons().begin && presenter->Buttons().updateEngines);
  EXPECT_FALSE(presenter->Buttons().copyText);
  EXPECT_EQ(presenter->Anova(), AnovaLook::kNeutral);
  // The line break in the pattern ties the 2 to the start of a row, so a 2 inside another figure
  // cannot match.
  EXPECT_NE(ReadFile(dir.File("BuildScores.CSV")).find("\r\n2,"), std::string::npos);
  EXPECT_TRUE(view.shown.empty());
}

// A stopped run keeps a row for every chosen build, those that never ran without figures,
// and says where it stopped; the CSV file holds the builds that ran.
TEST_F(PresenterTest, AStoppedRunKeepsEveryChosenBuildAndSaysWhereItStopped) {
  Open("TestsPerBuild=30\n", {dir.Engine("a", "--perf 100 --sig 1000"),
                              dir.Engine("b", "--perf 110 --sig 1000 --sleep-ms 30000")});
  presenter->BeginOrStop();
  // Waiting for a's first reading puts the stop inside round 1: a has its figure, while b, asleep
  // for 30 seconds, has none.
  RunUntil([&] { return presenter->Result().builds[0].runs.size() == 1; });
  presenter->BeginOrStop();
  presenter->BeginOrStop();  // "Stop Now": b never finishes its first run
  RunToEnd();
  EXPECT_EQ(presenter->Result().ending, RunEnding::kStopped);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(presenter->Measured(0));
  EXPECT_FALSE(presenter->Measured(1));
  // rfind from position 0 can match only at the start, so this checks the note's beginning and
  // leaves its remaining words open.
  EXPECT_EQ(presenter->Notes().stopped.rfind("Stopped at round 1 of 30", 0), 0u)
      << presenter->Notes().stopped;
  EXPECT_EQ(presenter->Notes().tip.rfind("Stopped at round 1 of 30", 0), 0u);
  const std::string csv = ReadFile(dir.File("BuildScores.CSV"));
  EXPECT_NE(csv.find("\r\n1,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("\r\n2,"), std::string::npos) << csv;
}

TEST_F(PresenterTest, SecondStopEndsTheRunningEngineAtOnce) {
  Open("TestsPerBuild=3\n", {dir.Engine("a", "--perf 100 --sig 1000 --sleep-ms 30000")});
  presenter->BeginOrStop();
  presenter->BeginOrStop();
  // The clock starts after the first stop, so it times the second alone. The limit of 20 seconds
  // lies below the engine's sleep of 30, so merely waiting for the engine would fail.
  const auto start = std::chrono::steady_clock::now();
  presenter->BeginOrStop();
  RunToEnd();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(presenter->Result().ending, RunEnding::kStopped);
}

TEST_F(PresenterTest, CloseWhileIdleSavesWithoutAMessage) {
  Open("");
  presenter->SetCommandLine("bench 8");
  EXPECT_TRUE(presenter->CloseRequested());
  EXPECT_TRUE(view.shown.empty());
  // Read back through a new IniFile, so the value must have reached the file; an unsaved one would
  // come back as the empty default.
  EXPECT_EQ(IniFile(settings).ReadString("Options", "CommandLine", ""), "bench 8");
}

TEST_F(PresenterTest, CloseDuringARunWaitsForTheEngineThenClosesAndSaves) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1 --sleep-ms 300");
  Open("TestsPerBuild=5\n", {a});
  presenter->BeginOrStop();
  // Closing after one of five tests leaves four of at least 300 ms each, over a second in which
  // the checks below still find the run going.
  RunUntil([&] { return presenter->Result().builds[0].runs.size() == 1; });
  EXPECT_FALSE(presenter->CloseRequested());
  ASSERT_EQ(view.shown.size(), 1u);
  EXPECT_EQ(view.shown[0].rfind("The tool will close once the current bench run completes.", 0),
            0u);
  EXPECT_TRUE(presenter->Waiting());
  EXPECT_FALSE(presenter->CloseRequested());  // a second close waits too, without a box
  EXPECT_EQ(view.shown.size(), 1u);
  RunToEnd();
  // Two refused requests lead to a single close, made once the run has ended.
  EXPECT_EQ(view.closes, 1);
  EXPECT_FALSE(presenter->Waiting());
  EXPECT_TRUE(presenter->CloseRequested());
  EXPECT_EQ(IniFile(settings).ReadString("Options", "Engine1", ""), a);
  EXPECT_EQ(IniFile(settings).ReadString("Options", "TestsPerBuild", ""), "5");
}

TEST_F(PresenterTest, TheCloseWaitCanEndTheEngineAtOnce) {
  Open("TestsPerBuild=2\n", {dir.Engine("a", "--perf 100 --sig 1 --sleep-ms 30000")});
  presenter->BeginOrStop();
  EXPECT_FALSE(presenter->CloseRequested());
  const auto start = std::chrono::steady_clock::now();
  // Does for a waiting close what "Stop Now" does for a stop: the 30-second engine is cut short,
  // and the window still closes.
  presenter->EndEngineNow();
  RunToEnd();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(view.closes, 1);
}

TEST_F(PresenterTest, DestroyedDuringARunWaitsForTheWorker) {
  Open("TestsPerBuild=20\n", {dir.Engine("a", "--perf 100 --sig 1 --sleep-ms 50")});
  presenter->BeginOrStop();
  RunUntil([&] { return presenter->Result().builds[0].runs.size() == 1; });
  presenter.reset();  // joins the worker; its last hand-offs stay in the queue, unrun
  // Reaching this line is the check: a reset that hung or crashed would never get here.
  SUCCEED();
}

}  // namespace
}  // namespace korrimet
