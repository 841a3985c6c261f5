// A run in the window stopped, closed or interrupted, and offered again at the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "qt/main_window.h"
#include "qt/window_fixture.h"
#include "support/temp_dir.h"
#include "window/ini_file.h"

namespace korrimet {
namespace {

using test::WindowTest;

TEST_F(WindowTest, StopKeepsTheWindowWithTheRowsSoFar) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1000 --sleep-ms 100");
  Open("TestsPerBuild=50\nWarmupCPU=0\nEngine1=" + a + "\n");
  auto* test = Find<QPushButton>("TestBtn");
  test->click();
  // Waiting for the first figure makes sure there is a row to keep when the run is stopped.
  ASSERT_TRUE(WaitFor([&] { return Grid()->model()->rowCount() == 1 && Cell(0, 2) == "100.0"; }));
  // The same button starts and stops: a click during the run asks it to stop and renames the
  // button "Stop Now" at once, before the run has ended.
  test->click();
  EXPECT_EQ(test->text(), "Stop Now");
  ASSERT_TRUE(RunToEnd());
  // Lets events still queued at the end of the run reach the window before its button and grid are
  // checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(test->text(), "Begin Tests");
  EXPECT_EQ(Cell(0, 2), "100.0");
  EXPECT_TRUE(std::filesystem::exists(dir.File("BuildScores.CSV")));
}

// A stopped run is offered at the next start, and again by "More".
TEST_F(WindowTest, AnInterruptedRunIsOfferedAtStartAndByMore) {
  // The three readings differ and rise, so the order of the finished run's readings can be checked
  // at the end.
  const std::string a = dir.Engine("a", "--perf 100,101,102 --sig 1000 --sleep-ms 100");
  Open("TestsPerBuild=3\nWarmupCPU=0\nEngine1=" + a + "\n");
  auto* test = Find<QPushButton>("TestBtn");
  test->click();
  ASSERT_TRUE(WaitFor([&] { return Grid()->model()->rowCount() == 1 && Cell(0, 2) == "100.0"; }));
  test->click();
  ASSERT_TRUE(RunToEnd());
  window.reset();
  // Forgets what the first window asked, so that the count of one below belongs to the second
  // window alone.
  boxes.asked.clear();
  // Declines the offer at the start, which must leave the run available to the menu action.
  boxes.answer = false;
  Open();
  ASSERT_TRUE(WaitFor([&] { return !boxes.asked.empty(); }));  // once the window shows
  ASSERT_EQ(boxes.asked.size(), 1u);
  EXPECT_EQ(boxes.asked[0].rfind("A run of 1 build stopped at round 1 of 3 on ", 0), 0u)
      << boxes.asked[0];
  auto* more = Find<QAction>("ContinueAct");
  ASSERT_TRUE(more);
  EXPECT_EQ(more->text(), "Continue the interrupted run");
  EXPECT_TRUE(more->isEnabled());
  more->trigger();
  // Checked before the run ends: the action has to be disabled as soon as it is triggered, so that
  // the same run cannot be continued twice.
  EXPECT_FALSE(more->isEnabled());
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(window->Presenter().Result().Complete());
  // The run stopped during its second round or just before it, which runs again whole.
  const std::vector<std::int64_t> readings = window->Presenter().Result().Readings(1);
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_EQ(readings[0], 100);
  // Only the order is checked, since the exact readings depend on whether the second round had
  // begun when the run stopped.
  EXPECT_GT(readings[1], readings[0]);
  EXPECT_GT(readings[2], readings[1]);
}

// "Stop Now" before the second build ran: both rows stay, the second without figures, and
// the notes line says where the run stopped.
TEST_F(WindowTest, AStoppedRunKeepsEveryChosenBuildAndSaysWhereItStopped) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1000");
  // The long sleep keeps build b from giving a reading before the clicks below, so its row must
  // stay without figures.
  const std::string b = dir.Engine("b", "--perf 110 --sig 1000 --sleep-ms 30000");
  Open("TestsPerBuild=30\nWarmupCPU=0\nEngine1=" + a + "\nEngine2=" + b + "\n");
  auto* test = Find<QPushButton>("TestBtn");
  test->click();
  ASSERT_TRUE(WaitFor([&] { return Cell(0, 2) == "100.0"; }));
  test->click();
  // The first click turns the button into "Stop Now"; this second one ends the run without waiting
  // out b's 30 seconds.
  test->click();
  ASSERT_TRUE(RunToEnd());
  QCoreApplication::processEvents();
  EXPECT_EQ(Grid()->model()->rowCount(), 2);
  EXPECT_EQ(Cell(1, 1), b);
  EXPECT_EQ(Cell(1, 2), "");
  EXPECT_TRUE(Find("NotesLbl")->isVisible());
  EXPECT_TRUE(Find<QLabel>("NotesLbl")->text().startsWith("Stopped at round 1 of 30"))
      << Find<QLabel>("NotesLbl")->text().toStdString();
  EXPECT_EQ(Find<QLabel>("BuildLbl")->text(), "Builds Progress");
}

TEST_F(WindowTest, CloseDuringARunKeepsPaintingUntilTheEngineEnds) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1 --sleep-ms 700");
  Open("TestsPerBuild=5\nWarmupCPU=0\nEngine1=" + a + "\n");
  window->TestBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Grid()->model()->rowCount() == 1 && Cell(0, 2) == "100.0"; }));
  const auto start = std::chrono::steady_clock::now();
  window->close();
  // The engine sleeps 700 ms, so a close() that waited for it would most likely exceed 300 ms. The
  // window has to return at once, stay visible with its wait panel, and hide by itself later.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].rfind("The tool will close once the current bench run completes.", 0),
            0u);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(Find("WaitPanel")->isVisible());
  ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }));
  // Read back from disk once the window has gone: a close put off by a run must still leave the
  // settings saved.
  EXPECT_EQ(IniFile(dir.File("korrimet.ini")).ReadString("Options", "Engine1", ""), a);
}

TEST_F(WindowTest, DestroyedDuringARun) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1 --sleep-ms 50");
  Open("TestsPerBuild=20\nWarmupCPU=0\nEngine1=" + a + "\n");
  window->TestBtnClick();
  // One finished round of twenty shows that the worker is running, with most of its work still
  // ahead, when the window is destroyed.
  ASSERT_TRUE(WaitFor([&] { return window->Presenter().Result().rounds >= 1; }));
  window.reset();  // the worker ends before what it hands off to
  // Runs what is still queued after the window has gone. The test has no check here; it fails by
  // crashing if an event reaches the destroyed window.
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace korrimet
