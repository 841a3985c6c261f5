// The window's rules without a toolkit: the presenter drives the worker through the real
// shell with the fake engine, and a recording view stands in for the window.
#include "window/window_presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run/engine_command.h"
#include "run/engine_file.h"
#include "run/failed_run.h"
#include "support/temp_dir.h"
#include "window/ini_file.h"
#include "window/presenter_fixture.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

using test::PresenterTest;
using test::RecordingView;

TEST_F(PresenterTest, StartLoadsTheSettingsAndEnablesBeginWithEngines) {
  Open("TestsPerBuild=7\nConfidenceDefault=2\n");
  EXPECT_EQ(presenter->Settings().tests, 7);
  EXPECT_EQ(presenter->ConfidenceIndex(), 2);
  EXPECT_EQ(presenter->Caption(), "Korrimet Version -  1.2.3");
  EXPECT_FALSE(presenter->Buttons().begin);
  EXPECT_EQ(presenter->TestsBar().caption, "Tests Progress");
  EXPECT_EQ(presenter->BuildBar().caption, "Builds Progress");
  presenter->SetEngines({dir.Engine("a", "--perf 1 --sig 1")});
  EXPECT_TRUE(presenter->Buttons().begin);
  presenter->SetEngines({});
  EXPECT_FALSE(presenter->Buttons().begin);
}

TEST_F(PresenterTest, RefusedStartsChangeNothing) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1");
  Open("TestsPerBuild=3\n", {a});
  view.answer = false;
  presenter->BeginOrStop();
  EXPECT_EQ(view.asked.size(), 1u);
  EXPECT_FALSE(presenter->Running());
  std::filesystem::remove(a);
  view.answer = true;
  presenter->BeginOrStop();
  EXPECT_EQ(view.shown, (std::vector<std::string>{"Not all build(s) could be found."}));
  EXPECT_FALSE(presenter->Running());
  EXPECT_EQ(presenter->RowCount(), 0);
}

// An engine whose file is missing at the start stays chosen and is saved again: a build
// being rebuilt, or on a disk not yet mounted, is not dropped. Only a run needs it.
TEST_F(PresenterTest, AMissingEngineStaysChosenAndIsSavedButCannotRun) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1");
  const std::string gone = dir.File("gone");
  Open("TestsPerBuild=3\n", {a, gone});
  EXPECT_EQ(presenter->Engines(), (std::vector<std::string>{a, gone}));
  EXPECT_TRUE(presenter->Buttons().begin);
  presenter->BeginOrStop();
  EXPECT_EQ(view.shown, (std::vector<std::string>{"Not all build(s) could be found."}));
  EXPECT_FALSE(presenter->Running());
  EXPECT_TRUE(presenter->CloseRequested());
  EXPECT_EQ(IniFile(settings).ReadString("Options", "Engine2", ""), gone);
}

// Engines that are there but cannot run are refused before the run, by build and reason, as
// the runner refuses them; missing ones keep the desktop tool's line.
TEST_F(PresenterTest, EnginesThatCannotRunAreNamedWithTheReason) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1");
  const std::string folder = dir.File("folder");
  std::filesystem::create_directory(folder);
  const std::string plain = dir.File("plain");
  std::ofstream(plain) << "not a program";
  struct Case {
    std::vector<std::string> engines;
    std::string message;
  };
  std::vector<Case> cases = {
      {{a, folder}, "build 2: " + folder + ": a folder, not a program"},
      {{folder, dir.File("gone"), a},
       "Not all build(s) could be found.\nbuild 1: " + folder + ": a folder, not a program"},
  };
  if (!MayExecute(plain))  // a system with execute permissions
    cases.push_back(
        {{a, plain}, "build 2: " + plain + ": not executable (no permission to run it)"});
  for (const Case& c : cases) {
    Open("TestsPerBuild=3\n", c.engines);
    view.shown.clear();
    presenter->BeginOrStop();
    EXPECT_EQ(view.shown, std::vector<std::string>{c.message});
    EXPECT_FALSE(presenter->Running());
    EXPECT_TRUE(presenter->Buttons().begin && presenter->Buttons().updateEngines);
  }
}

// A command line that this system's shell cannot run as typed (a '"' on Windows) is refused
// before the run, and the window stays as usable as it was.
TEST_F(PresenterTest, ACommandLineTheShellCannotRunIsRefusedBeforeTheRun) {
  const std::string command = "bench \"16\"";
  if (RefusedCommandLine(command).empty()) GTEST_SKIP() << "this system's shell runs it as typed";
  Open("TestsPerBuild=3\n", {dir.Engine("a", "--perf 100 --sig 1")});
  presenter->SetCommandLine(command);
  presenter->BeginOrStop();
  EXPECT_EQ(view.shown, std::vector<std::string>{CommandLineProblem(command)});
  EXPECT_EQ(view.shown[0].rfind("The command line cannot run: ", 0), 0u);
  EXPECT_FALSE(presenter->Running());
  EXPECT_TRUE(view.errors.empty());
  EXPECT_TRUE(presenter->Buttons().begin && presenter->Buttons().updateEngines);
  presenter->SetCommandLine("bench 16");
  presenter->BeginOrStop();
  RunToEnd();
  EXPECT_EQ(presenter->Result().ending, RunEnding::kComplete);
}

TEST_F(PresenterTest, ARunShowsTheChosenEnginesThenJudgesTheFinishedRun) {
  const std::vector<std::string> engines = EightF();
  Open("TestsPerBuild=3\nConfidenceDefault=1\n", engines);
  presenter->BeginOrStop();
  // Before the first reading the grid lists the engines, without figures.
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(presenter->Measured(0));
  EXPECT_EQ(presenter->Row(1).build, engines[1]);
  EXPECT_EQ(presenter->BeginCaption(), "Stop");
  const ButtonStates running = presenter->Buttons();
  EXPECT_TRUE(running.begin);  // as "Stop"
  EXPECT_FALSE(running.updateEngines || running.copyText || running.copyImage);
  EXPECT_EQ(presenter->Anova(), AnovaLook::kNeutral);
  presenter->ChooseConfidence(2);  // waits for the run's end
  EXPECT_EQ(presenter->Anova(), AnovaLook::kNeutral);
  RunToEnd();
  EXPECT_EQ(presenter->Result().ending, RunEnding::kComplete);
  EXPECT_NEAR(static_cast<double>(presenter->Result().omnibusF), 8.0, 1e-9);
  EXPECT_EQ(presenter->BeginCaption(), "Begin Tests");
  EXPECT_TRUE(presenter->Buttons().begin && presenter->Buttons().updateEngines);
  EXPECT_TRUE(presenter->Buttons().copyText && presenter->Buttons().copyImage);
  EXPECT_EQ(presenter->Anova(), AnovaLook::kPassed);  // 8 against 5.14 at 95 %
  EXPECT_NE(ReadFile(dir.File("BuildScores.CSV")).find("\r\n3,"), std::string::npos);
  EXPECT_NE(presenter->TimeText().find(" secs"), std::string::npos);

  // The confidence choice judges the stored F again, without running anything.
  const std::pair<int, AnovaLook> choices[] = {
      {0, AnovaLook::kFailed}, {1, AnovaLook::kFailed}, {2, AnovaLook::kPassed}};
  for (const auto& [index, look] : choices) {
    presenter->ChooseConfidence(index);
    EXPECT_EQ(presenter->Anova(), look) << index;
  }
}

// "Copy verdict as Markdown" waits for a run's end, and copies that run's verdict table.
TEST_F(PresenterTest, TheVerdictsMarkdownIsCopiedOnceARunHasEnded) {
  // As listed, three rounds give a verdict; balanced, three builds need five.
  Open("TestsPerBuild=3\n", EightF());
  RunSettings listed;
  listed.order = BuildOrder::kList;
  presenter->SetMeasurement(listed);
  presenter->CopyVerdictMarkdown();
  EXPECT_TRUE(view.clipboard.empty());
  presenter->BeginOrStop();
  EXPECT_FALSE(presenter->Buttons().copyMarkdown);
  RunToEnd();
  ASSERT_TRUE(presenter->Buttons().copyMarkdown);
  presenter->CopyVerdictMarkdown();
  EXPECT_NE(view.clipboard.find("3 rounds, paired by round, fixed, 99% two-sided for all 2 "
                                "comparisons together"),
            std::string::npos)
      << view.clipboard;
  EXPECT_NE(view.clipboard.find("| Build | Against | Speedup | Interval (99%) |"),
            std::string::npos);
}

// Clicking a confidence choice during a run must not judge the previous run's F against
// the new run, nor enable a copy of a run that has not finished.
TEST_F(PresenterTest, ConfidenceDuringARunChangesOnlyTheChoice) {
  const auto engines = EightF();
  Open("TestsPerBuild=3\nConfidenceDefault=2\n", engines);
  presenter->BeginOrStop();
  RunToEnd();
  ASSERT_EQ(presenter->Anova(), AnovaLook::kPassed);
  presenter->SetEngines({dir.Engine("slow", "--perf 100 --sig 1000 --sleep-ms 200")});
  presenter->SetTestsPerBuild(5);
  presenter->BeginOrStop();
  RunUntil([&] { return presenter->Result().builds[0].runs.size() == 1; });
  for (int index : {0, 1, 2}) {
    presenter->ChooseConfidence(index);
    EXPECT_EQ(presenter->Anova(), AnovaLook::kNeutral);
    EXPECT_FALSE(presenter->Buttons().copyText || presenter->Buttons().copyImage);
  }
  presenter->Copy(false, false);
  EXPECT_TRUE(view.clipboard.empty());
  EXPECT_EQ(presenter->ConfidenceIndex(), 2);
}

TEST_F(PresenterTest, EnablingAfterACompleteRunFollowsTheBuildsAndTests) {
  struct Case {
    int builds, tests;
    bool copyText, copyImage;
    AnovaLook look;
  };
  const Case cases[] = {
      {2, 3, true, true, AnovaLook::kNeutral},    // no F below three builds
      {3, 2, false, false, AnovaLook::kNeutral},  // too few tests for a report
      {10, 3, true, false, AnovaLook::kFailed},   // identical builds; too many for the picture
  };
  const std::string same = dir.Engine("same", "--perf 1000 --sig 1000");
  for (const Case& c : cases) {
    Open("TestsPerBuild=" + std::to_string(c.tests) + "\n",
         std::vector<std::string>(static_cast<std::size_t>(c.builds), same));
    presenter->BeginOrStop();
    RunToEnd();
    SCOPED_TRACE(std::to_string(c.builds) + " builds, " + std::to_string(c.tests) + " tests");
    EXPECT_EQ(presenter->Buttons().copyText, c.copyText);
    EXPECT_EQ(presenter->Buttons().copyImage, c.copyImage);
    EXPECT_EQ(presenter->Anova(), c.look);
  }
}

TEST_F(PresenterTest, CopiesComeFromTheFinishedRunInNumberOrder) {
  Open("TestsPerBuild=3\n", EightF());
  presenter->BeginOrStop();
  presenter->TitleClick(AverageField);  // the grid's order during the run holds for the CSV
  RunToEnd();
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 1, 3}));
  EXPECT_NE(ReadFile(dir.File("BuildScores.CSV")).find("Signature\r\n2,"), std::string::npos);

  presenter->Copy(false, false);
  EXPECT_EQ(std::count(view.clipboard.begin(), view.clipboard.end(), '\n'), 12 + 2);
  EXPECT_NE(view.clipboard.find("Tests per Build: 3\r\nANOVA: Failed\r\n"), std::string::npos);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(presenter->BoldColumn(), NoField);
  EXPECT_EQ(presenter->CurrentRow(), 0);

  presenter->Copy(false, true);  // Ctrl: every pair, and the last row current
  EXPECT_EQ(std::count(view.clipboard.begin(), view.clipboard.end(), '\n'), 12 + 3);
  EXPECT_EQ(presenter->CurrentRow(), 2);

  presenter->Copy(true, false);
  EXPECT_EQ(view.pictureLines, 12u + 2);
  EXPECT_EQ(ReadFile(dir.File("Result.jpg")), "JPEG");
  std::filesystem::remove(dir.File("Result.jpg"));
  std::filesystem::create_directory(dir.File("Result.jpg"));
  presenter->Copy(true, true);
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_NE(view.errors[0].find("Result.jpg"), std::string::npos);
}

TEST_F(PresenterTest, TitleClicksOrderTheRowsAndMakeTheFirstCurrent) {
  Open("TestsPerBuild=1\n", EightF());
  presenter->BeginOrStop();
  RunToEnd();
  const std::pair<int, std::vector<int>> clicks[] = {
      {AverageField, {2, 1, 3}}, {AverageField, {1, 3, 2}}, {SignatureField, {1, 3, 2}},
      {NoField, {3, 2, 1}},      {BuildField, {3, 2, 1}},
  };
  for (const auto& [column, numbers] : clicks) {
    presenter->TitleClick(column);
    EXPECT_EQ(Numbers(), numbers) << column;
    EXPECT_EQ(presenter->CurrentRow(), 0);
  }
}

TEST_F(PresenterTest, AFailedRunShowsTheEnginesLastLinesInTheDetails) {
  Open("TestsPerBuild=3\n", {dir.Engine("a", "--perf - --sig 5")});
  presenter->BeginOrStop();
  RunToEnd();
  ASSERT_EQ(view.shown.size(), 1u);
  EXPECT_EQ(view.shown[0].rfind(kFailedRunMessage, 0), 0u) << view.shown[0];
  EXPECT_EQ(view.details,
            "===========================\nTotal time (ms) : 247\nNodes searched  : 5");
}

TEST_F(PresenterTest, AnEngineErrorIsShownAndNoFurtherRunCanStart) {
  Open("TestsPerBuild=3\n", {dir.Engine("a", "--perf 0 --sig 1")});
  presenter->BeginOrStop();
  RunToEnd();
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_EQ(view.errors[0],
            "Floating point division by zero\n"
            "build 1, test 1: the engine printed a performance of 0");
  EXPECT_FALSE(presenter->Buttons().begin);
  EXPECT_FALSE(std::filesystem::exists(dir.File("BuildScores.CSV")));
  EXPECT_TRUE(presenter->CloseRequested());  // no message and no waiting
  EXPECT_TRUE(view.shown.empty());
}

TEST_F(PresenterTest, TheWarmupCountsItsPassesAndEstimatesTheWholeRun) {
  Open("WarmupCPU=1\nTestsPerBuild=2\n",
       {dir.Engine("a", "--perf 100 --sig 1000"), dir.Engine("b", "--perf 110 --sig 1000")});
  presenter->BeginOrStop();
  RunToEnd();
  EXPECT_NE(std::find(view.captions.begin(), view.captions.end(), "Warm-up 1 of 4"),
            view.captions.end());
  EXPECT_NE(std::find(view.captions.begin(), view.captions.end(), "Warm-up 4 of 4"),
            view.captions.end());
  EXPECT_EQ(view.captions.back(), "Builds Progress");
  // The estimate appears once each build has run, during the warm-up already.
  const auto estimate = std::find_if(view.times.begin(), view.times.end(), [](auto& t) {
    return t.find(" of about ") != std::string::npos;
  });
  ASSERT_NE(estimate, view.times.end());
  EXPECT_EQ(estimate->rfind("0.0 secs of about ", 0), 0u) << *estimate;
}

// A wrong token ends the run in the warm-up's first pass; the builds bar counts builds again.
TEST_F(PresenterTest, AWarmupThatEndsTheRunLeavesNoWarmupCaption) {
  Open("WarmupCPU=1\nTestsPerBuild=2\n", {dir.Engine("a", "--perf - --sig 5")});
  presenter->BeginOrStop();
  RunToEnd();
  EXPECT_EQ(presenter->Result().ending, RunEnding::kFailedRun);
  EXPECT_NE(std::find(view.captions.begin(), view.captions.end(), "Warm-up 1 of 8"),
            view.captions.end());
  EXPECT_EQ(presenter->BuildBar().caption, "Builds Progress");
}

TEST_F(PresenterTest, OutliersAreMarkedAndTheNotesShowTheVerdict) {
  const std::string a = dir.Engine("a", "--perf 1000,1001,999,1000,1002,600 --sig 20000");
  const std::string b = dir.Engine("b", "--perf 1100 --sig 20000");
  Open("TestsPerBuild=6\n", {a, b});
  presenter->BeginOrStop();
  RunToEnd();
  EXPECT_TRUE(presenter->Marks(0).worst);
  EXPECT_FALSE(presenter->Marks(0).best);
  EXPECT_NE(presenter->Marks(0).tip.find("tests 6"), std::string::npos);
  EXPECT_FALSE(presenter->Marks(1).worst);
  ASSERT_EQ(presenter->Notes().verdicts.size(), 1u);
  EXPECT_TRUE(presenter->Notes().stopped.empty());  // a complete run
  EXPECT_EQ(presenter->Notes().verdicts[0].outcome, Outcome::kNoClearDifference);
  // Builds go by their files' names: the scripts' are "b" here, "b.cmd" on Windows.
  const auto name = [](const std::string& path) {
    return std::filesystem::path(path).filename().string();
  };
  const std::string& verdict = presenter->Notes().verdicts[0].text;
  EXPECT_EQ(verdict.rfind(name(b) + ": no clear difference from " + name(a) + " (control): -", 0),
            0u)
      << verdict;
  EXPECT_EQ(presenter->Notes().tip.rfind(
                "Verdict (99% two-sided, paired by round, fixed, 6 rounds):\n", 0),
            0u);
  EXPECT_NE(presenter->Notes().tip.find("build 1: test 6 is an outlier"), std::string::npos);
}

// The window warns of a token on several lines as of the run's other warnings.
TEST_F(PresenterTest, ATokenOnSeveralLinesIsOneOfTheNotesWarnings) {
  Open("TestsPerBuild=2\n", {dir.Engine("a", "--perf 1000 --sig - --repeat 3")});
  presenter->BeginOrStop();
  RunToEnd();
  EXPECT_NE(presenter->Notes().tip.find("\n- build 1 printed \"Nodes/second    :\" 3 times in one "
                                        "run: the reading is the first of them"),
            std::string::npos)
      << presenter->Notes().tip;
  EXPECT_NE(presenter->Notes().rest.find(" warning"), std::string::npos);
}

}  // namespace
}  // namespace korrimet
