// The window's journal: the question at start about an interrupted run, "Continue the
// interrupted run", and a journal folder that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "text/display_names.h"
#include "window/presenter_fixture.h"

namespace korrimet {
namespace {

using test::PresenterTest;

class WindowJournalTest : public PresenterTest {
 protected:
  // A run of two builds stopped by the user after its first round.
  void Interrupt() {
    engines = {dir.Engine("a", "--perf 100,101,102,103,104 --sig 7 --sleep-ms 60"),
               dir.Engine("b", "--perf 200,201,202,203,204 --sig 8 --sleep-ms 60")};
    Open("TestsPerBuild=3\n", engines);
    presenter->BeginOrStop();
    RunUntil([&] { return presenter->Result().rounds >= 1; });
    presenter->BeginOrStop();  // "Stop"
    RunToEnd();
    ASSERT_EQ(presenter->Result().ending, RunEnding::kStopped);
    presenter.reset();
    view.asked.clear();  // the warm-up's question
  }
  std::vector<std::string> engines;
};

TEST_F(WindowJournalTest, NoKeepsTheInterruptedRunAndContinueFinishesIt) {
  Interrupt();
  view.answer = false;
  Open("TestsPerBuild=9\n", engines);
  ASSERT_EQ(view.asked.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      view.asked[0], std::regex("A run of 2 builds stopped at round 1 of 3 on "
                                "\\d{4}-\\d\\d-\\d\\d at \\d\\d:\\d\\d\\. Continue it\\?")))
      << view.asked[0];
  EXPECT_FALSE(presenter->Running());
  EXPECT_TRUE(presenter->CanContinueInterrupted());
  presenter->ContinueInterrupted();  // "More" > "Continue the interrupted run"
  EXPECT_TRUE(presenter->Running());
  EXPECT_FALSE(presenter->CanContinueInterrupted());
  EXPECT_EQ(presenter->Settings().tests, 3);  // the run's own settings
  RunToEnd();
  const RunResult& r = presenter->Result();
  EXPECT_TRUE(r.Complete());
  ASSERT_TRUE(r.Resumed());
  EXPECT_EQ(r.parts.back().firstRound, 2);
  // The first round's readings are kept; the round under way at the stop runs again.
  const std::vector<std::int64_t> a = r.Readings(1), b = r.Readings(2);
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(a.front(), 100);
  EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
  EXPECT_EQ(b.front(), 200);
  EXPECT_EQ(presenter->Row(0).no, 1);
  presenter.reset();
  view.asked.clear();
  Open("TestsPerBuild=9\n", engines);
  EXPECT_TRUE(view.asked.empty());  // nothing is left to continue
  EXPECT_FALSE(presenter->CanContinueInterrupted());
}

TEST_F(WindowJournalTest, YesContinuesAtOnce) {
  Interrupt();
  view.answer = true;
  Open("TestsPerBuild=9\n", engines);
  EXPECT_EQ(view.asked.size(), 1u);
  EXPECT_TRUE(presenter->Running());
  RunToEnd();
  EXPECT_TRUE(presenter->Result().Complete());
  EXPECT_EQ(presenter->Result().rounds, 3);
}

TEST_F(WindowJournalTest, AChangedEngineIsNamedAndNothingRuns) {
  Interrupt();
  std::ofstream(engines[1], std::ios::app) << "# rebuilt\n";
  view.answer = true;
  Open("TestsPerBuild=9\n", engines);
  EXPECT_FALSE(presenter->Running());
  ASSERT_EQ(view.shown.size(), 1u);
  const std::string name = DisplayNames(engines)[1];  // "b", or "b.cmd" on Windows
  EXPECT_NE(view.shown[0].find(": the engines changed:\nbuild 2 (" + name + "): " + engines[1] +
                               ": changed since the run began (its SHA-256 differs)"),
            std::string::npos)
      << view.shown[0];
}

TEST_F(WindowJournalTest, AFolderThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn) {
  std::ofstream(dir.File("not a folder")) << "x";
  runs = dir.File("not a folder") + "/runs";
  Open("TestsPerBuild=1\n", {dir.Engine("a", "--perf 100 --sig 7")});
  for (int run = 0; run < 2; ++run) {
    presenter->BeginOrStop();
    RunToEnd();
    EXPECT_TRUE(presenter->Result().Complete());
  }
  ASSERT_EQ(view.shown.size(), 1u);
  EXPECT_EQ(view.shown[0],
            "This run cannot be kept if it is interrupted: " + runs + ": Not a directory");
}

}  // namespace
}  // namespace korrimet
