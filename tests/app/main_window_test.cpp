// The window driven as a user would, offscreen, with the fake engine through the real shell.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/ini_file.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

// Stands in for the message boxes, so that no modal box blocks a test. Each text is recorded by
// kind, and Confirm returns whatever answer the test has set beforehand.
struct ScriptedBoxes : MessageBoxes {
  void Show(const QString& text) override { shown.push_back(text.toStdString()); }
  bool Confirm(const QString& text) override {
    asked.push_back(text.toStdString());
    return answer;
  }
  void ShowError(const QString& text) override { errors.push_back(text.toStdString()); }
  std::vector<std::string> shown, asked, errors;
  bool answer = true;
};

// Fixed facts about the machine, so that what the window does with them does not vary with the
// host.
struct StillFacts : MachineFacts {
  bool IsSafeMode() const override { return false; }
  bool IsRunningInVM() const override { return false; }
  std::string GetProcessorName() const override { return "CPU"; }
  std::string GetOSDescription() const override { return "OS"; }
  std::optional<bool> HyperThreadingEnabled() const override { return false; }
};

// Each test gets its own temporary folder as the current directory, because the window's output
// files are looked for there. A test may change settings or boxes first, then calls Open, and
// works on window from there.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
  }
  void TearDown() override {
    // The window goes while the temporary folder is still current; left to the fixture's
    // destructor, it would outlive the switch back.
    window.reset();
    std::filesystem::current_path(previousDir);
  }
  // With no options no settings file is written, so the window starts as it would for a new user.
  // The path in settings is read here, so a test that wants another one must set it before the
  // call.
  void Open(const std::string& options = "") {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the window is built.
    if (!options.empty()) std::ofstream(settings) << "[Options]\n" << options;
    engines = new TAddEnginesDlg;
    window = std::make_unique<TForm1>(
        *engines, WindowServices{settings, &boxes, std::make_unique<StillFacts>()});
    // From here the window owns the dialog and deletes it as its child. The flags are passed along
    // because the one-argument setParent would reset them and embed the dialog in the window.
    engines->setParent(window.get(), engines->windowFlags());
    window->show();
  }
  // Carries out events until pred holds or ten seconds pass.
  bool WaitFor(const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred() && std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    // Asked once more, so a condition that came true in the last pass still counts. The predicate
    // may thus run again after it held and should have no side effects.
    return pred();
  }
  // An error ends the wait too, since the Test button stays disabled after one; a true result
  // therefore does not by itself mean a good run. Call it after the start has disabled the button,
  // or it returns at once.
  bool RunToEnd() {
    return WaitFor([&] { return window->TestBtn->isEnabled() || !boxes.errors.empty(); });
  }
  void Release(QPushButton* button, Qt::MouseButton which, Qt::KeyboardModifiers modifiers) {
    // Only the release is sent, with no press before it. Its button and modifiers travel in the
    // event itself, so no real keyboard or mouse state matters.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                        button->mapToGlobal(QPointF(5, 5)), which, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(button, &release);
  }
  // Reads the displayed text through the view's model, so the row counts in the current sort order
  // and is not the build's number.
  std::string Cell(int row, int column) {
    return window->JvDBGrid1->model()->index(row, column).data().toString().toStdString();
  }

  TempDir dir;
  // Must stay below dir, which its initializer uses: members are initialized in the order they are
  // declared.
  std::string settings = dir.File("korrimet.ini");
  std::filesystem::path previousDir;
  ScriptedBoxes boxes;
  // Not owned here: after Open the window deletes it, so it dangles once window is reset.
  TAddEnginesDlg* engines = nullptr;
  std::unique_ptr<TForm1> window;
};

TEST_F(WindowTest, FirstStartWithoutSettings) {
  Open();
  EXPECT_EQ(window->windowTitle(), "Korrimet Version -  ");  // no version table in tests
  EXPECT_EQ(window->CommandLineEdt->text(), "bench 256 4 18 default depth");
  EXPECT_EQ(window->TestsPerBuildSpinEdt->value(), 30);
  // The limit sits on the spin box's inner line edit, so it bounds what can be typed to three
  // characters.
  EXPECT_EQ(window->TestsPerBuildSpinEdt->findChild<QLineEdit*>()->maxLength(), 3);
  EXPECT_TRUE(window->WarmupCPUCb->isChecked());
  EXPECT_FALSE(window->VerifySigCb->isChecked());
  EXPECT_EQ(window->ConfidenceIndex(), 1);
  // No engine is configured yet; a single Engine1 entry is enough to enable the button, as the
  // next tests rely on.
  EXPECT_FALSE(window->TestBtn->isEnabled());
  EXPECT_FALSE(window->CopyTextBtn->isEnabled());
  EXPECT_TRUE(window->Done);
  EXPECT_EQ(window->TestsLbl->text(), "Tests Progress");
  EXPECT_EQ(window->BuildLbl->text(), "Builds Progress");
  EXPECT_TRUE(window->ANOVACaption->isVisible());
  EXPECT_FALSE(window->PassFailLbl->isVisible());
}

TEST_F(WindowTest, GridGrowsAndTheBottomRowFollowsTheBottomEdge) {
  Open();
  EXPECT_EQ(window->minimumSize(), QSize(829, 407));
  window->resize(1029, 507);
  QCoreApplication::processEvents();
  // The grid keeps 5 pixels on either side (5 + 1019 + 5 = 1029) and 40 below it (110 + 357 + 40 =
  // 507).
  EXPECT_EQ(window->JvDBGrid1->geometry(), QRect(5, 110, 1019, 357));
  EXPECT_EQ(window->TestBtn->pos(), QPoint(8, 474));
  EXPECT_EQ(window->ANOVAPanel->pos(), QPoint(722, 471));
  // The top panel is not tied to the bottom edge, so it keeps its place when the window grows.
  EXPECT_EQ(window->Panel1->pos(), QPoint(16, 8));
}

TEST_F(WindowTest, RefusedStartsChangeNothing) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1");
  Open("WarmupCPU=0\nEngine1=" + a + "\n");
  ASSERT_TRUE(window->TestBtn->isEnabled());
  // The user declines the question, so no thread may be created.
  boxes.answer = false;
  window->TestBtnClick();
  EXPECT_EQ(boxes.asked.size(), 1u);
  EXPECT_FALSE(window->MyThread);
  std::filesystem::remove(a);
  boxes.answer = true;
  window->TestBtnClick();
  // The question is put again although the engine file is gone, and the missing file then stops
  // the start even after a yes.
  EXPECT_EQ(boxes.asked.size(), 2u);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Not all build(s) could be found."}));
  EXPECT_FALSE(window->MyThread);
}

TEST_F(WindowTest, WholeRunFillsTheGridJudgesTheBuildsAndCopiesTheReport) {
  // A comma-separated list gives one reading per test in turn, so the three builds average 100,
  // 110 and 100.
  const std::string a = dir.Engine("a", "--perf 100,101,99 --sig 1000");
  const std::string b = dir.Engine("b", "--perf 110,111,109 --sig 1000");
  const std::string c = dir.Engine("c", "--perf 100,102,98 --sig 1000");
  Open("TestsPerBuild=3\nWarmupCPU=0\nEngine1=" + a + "\nEngine2=" + b + "\nEngine3=" + c + "\n");
  window->TestBtnClick();
  EXPECT_FALSE(window->TestBtn->isEnabled());
  EXPECT_FALSE(window->UpdateEnginesBtn->isEnabled());
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(boxes.errors.empty());
  EXPECT_TRUE(window->UpdateEnginesBtn->isEnabled());

  EXPECT_EQ(window->JvDBGrid1->model()->rowCount(), 3);
  EXPECT_EQ(Cell(1, 2), "110.0");
  EXPECT_EQ(window->JvDBGrid1->model()->headerData(6, Qt::Horizontal).toString(), "Avg Time/run");
  // The means 100, 110 and 100 give a sum of squares of 200 between builds on 2 degrees of
  // freedom, and the readings 2 + 2 + 8 = 12 within them on 6. F is 100 / 2 = 50.
  EXPECT_NEAR(static_cast<double>(window->OmnibusFValue), 50.0, 1e-9);
  EXPECT_TRUE(window->ANOVA_Passed);
  EXPECT_EQ(window->PassFailLbl->text(), "Passed");
  EXPECT_TRUE(window->PassFailLbl->isVisible());
  EXPECT_NE(window->ANOVAPanel->styleSheet().indexOf("#008000"), -1);
  EXPECT_TRUE(window->CopyTextBtn->isEnabled());
  EXPECT_TRUE(window->CopyImageBtn->isEnabled());
  // The line break in the pattern makes it match a line that starts with 3, not a 3 inside some
  // number.
  EXPECT_NE(ReadFile(dir.File("BuildScores.CSV")).find("\r\n3,"), std::string::npos);
  EXPECT_EQ(window->TimeLbl->text().right(5), " secs");

  QGuiApplication::clipboard()->clear();
  window->CopyTextBtn->setFocus();
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QCoreApplication::sendEvent(window->CopyTextBtn, &space);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());  // the keyboard copies nothing
  Release(window->CopyTextBtn, Qt::RightButton, Qt::ControlModifier);
  const QString report = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(report.startsWith("Korrimet: ")) << report.toStdString();
  // Three builds form 3 * 2 / 2 = 3 pairs, hence the 3 added to the report's other 12 lines.
  EXPECT_EQ(report.count("\r\n"), 12 + 3);  // every pair with Ctrl held
  EXPECT_TRUE(report.contains("ANOVA: Passed\r\n"));
  // Copying sorts the data by this index as a side effect.
  EXPECT_EQ(window->PerformanceCDS.ActiveIndex(), "ANoIdx");

  window->SetConfidenceIndex(0);  // F = 50 against 14.5441
  EXPECT_EQ(window->PassFailLbl->text(), "Passed");

  Release(window->CopyImageBtn, Qt::LeftButton, Qt::NoModifier);
  // Fourteen lines of 15 pixels plus 20 make 230. With Ctrl held, as further down, the picture has
  // one line more and is 245 high.
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(800, 15 * 14 + 20));
  EXPECT_EQ(QImage(QString::fromStdString(dir.File("Result.jpg"))).size(), QSize(800, 230));

  // A picture file that cannot be written: the error is shown, the clipboard keeps the picture.
  std::filesystem::remove(dir.File("Result.jpg"));
  // A folder under the picture's name makes the write fail whatever rights the tests run with,
  // which a read-only file would not ensure.
  std::filesystem::create_directory(dir.File("Result.jpg"));
  // Cleared first, so the picture found afterwards can only come from this click.
  QGuiApplication::clipboard()->clear();
  Release(window->CopyImageBtn, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_EQ(boxes.errors.size(), 1u);
  EXPECT_NE(boxes.errors[0].find("Result.jpg"), std::string::npos);
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(800, 15 * 15 + 20));
}

TEST_F(WindowTest, OutliersAreMarkedAndTheNotesShowTheVerdict) {
  // The sixth reading, 600, is the planted outlier. The single value given for b is repeated for
  // every test.
  const std::string a = dir.Engine("a", "--perf 1000,1001,999,1000,1002,600 --sig 20000");
  const std::string b = dir.Engine("b", "--perf 1100 --sig 20000");
  Open("TestsPerBuild=6\nWarmupCPU=0\nEngine1=" + a + "\nEngine2=" + b + "\n");
  EXPECT_FALSE(window->NotesLbl->isVisible());
  window->TestBtnClick();
  ASSERT_TRUE(RunToEnd());
  const QModelIndex worst = window->JvDBGrid1->model()->index(0, WorstField);
  EXPECT_EQ(worst.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 96, 96));
  EXPECT_TRUE(worst.data(Qt::ToolTipRole).toString().contains("tests 6"));
  // An invalid value means the model sets no colour, so b's cell is drawn in the default one.
  EXPECT_FALSE(window->JvDBGrid1->model()->index(1, WorstField).data(Qt::ForegroundRole).isValid());
  EXPECT_TRUE(window->NotesLbl->isVisible());
  // a's outlier leaves the paired interval wide: a sentence in grey.
  EXPECT_TRUE(window->NotesLbl->text().startsWith(
      "<span style=\"color: #b8b8b8\">b: no clear difference from a (control): -"))
      << window->NotesLbl->text().toStdString();
  EXPECT_TRUE(window->NotesLbl->toolTip().startsWith(
      "Verdict (99% two-sided, paired by round, 6 rounds):\nb: no clear difference"));
  // Triggering a disabled action does nothing, so the clipboard check below would fail for a
  // misleading reason.
  ASSERT_TRUE(window->CopyMarkdownAct->isEnabled());
  window->CopyMarkdownAct->trigger();
  // Five rounds near +10% and one at 1100 / 600, about +83%, average 0.180 on the log scale, and
  // e^0.180 - 1 is 19.7%. The outlier lifts the mean but widens the interval even more, so it
  // still holds 0.
  EXPECT_NE(QGuiApplication::clipboard()->text().indexOf("| b | a (control) | +19.7"), -1)
      << QGuiApplication::clipboard()->text().toStdString();
  EXPECT_TRUE(window->NotesLbl->toolTip().contains("build 1: test 6 is an outlier"));
}

TEST_F(WindowTest, ChartWindowOpenedDuringARunReceivesEveryReading) {
  // The 50 ms sleep keeps the run going long enough for the chart to be opened in the middle of
  // it.
  const std::string a = dir.Engine("a", "--perf 100,101,99,100 --sig 1000 --sleep-ms 50");
  const std::string b = dir.Engine("b", "--perf 110,111,109,112 --sig 1000 --sleep-ms 50");
  Open("TestsPerBuild=4\nWarmupCPU=0\nEngine1=" + a + "\nEngine2=" + b + "\n");
  window->TestBtnClick();
  // Waits for a first row, so the chart opens after some data has come in and has to be given the
  // earlier readings as well as the later ones.
  ASSERT_TRUE(WaitFor([&] { return !window->PerformanceCDS.Rows().empty(); }));
  window->ChartClick();
  EXPECT_TRUE(window->chartWindow->isVisible());
  ASSERT_TRUE(RunToEnd());
  const RunResult& shown = window->chartWindow->Shown();
  ASSERT_EQ(shown.builds.size(), 2u);
  // Builds are numbered from 1 here, so 2 is engine b.
  EXPECT_EQ(shown.Readings(2), (std::vector<std::int64_t>{110, 111, 109, 112}));
  EXPECT_EQ(window->chartWindow->tabs->count(), 3);  // readings, spread, speedup
}

TEST_F(WindowTest, MeasurementOptionsAreCheckedBeforeARunAndKept) {
  const std::string a = dir.Engine("a", "--perf 1000 --sig 20000");
  Open("WarmupCPU=1\nEngine1=" + a + "\n");
  window->measurementDialog->Show(window->measurement);
  // The dialog accepts this number because it is well formed; whether the CPU may be used is only
  // found out at the start of the run.
  window->measurementDialog->cpus->setText("4000");
  ASSERT_TRUE(window->measurementDialog->Apply(window->measurement));
  window->TestBtnClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].find("may not use CPU 4000"), std::string::npos) << boxes.shown[0];
  EXPECT_FALSE(window->MyThread);
  // A range that runs backwards is refused by Apply, which must leave the last accepted list,
  // 4000, in place for the save on closing.
  window->measurementDialog->cpus->setText("1-0");
  EXPECT_FALSE(window->measurementDialog->Apply(window->measurement));
  EXPECT_EQ(window->measurement.cpus, std::vector<int>{4000});
  window->close();
  EXPECT_EQ(IniFile(settings).ReadString("Measurement", "CPUs", ""), "4000");
}

TEST_F(WindowTest, ConfidenceClickJudgesTheStoredF) {
  Open();
  // The results of a run are set by hand, since judging needs only the two counts and F.
  window->BuildsTested = 3;
  window->RunsCompleted = 3;
  window->OmnibusFValue = 8;
  window->SetConfidenceIndex(2);
  EXPECT_EQ(window->PassFailLbl->text(), "Passed");
  // The same F of 8 that passes at index 2 falls short at index 0, where 3 builds of 3 runs need
  // 14.5441.
  window->confidenceButtons->button(0)->click();
  EXPECT_EQ(window->PassFailLbl->text(), "Failed");
  EXPECT_NE(window->ANOVAPanel->styleSheet().indexOf("#ff0000"), -1);
  // With 10 builds the report can still be copied as text but no longer as a picture.
  window->BuildsTested = 10;
  window->ConfidenceRGClick();
  EXPECT_TRUE(window->CopyTextBtn->isEnabled());
  EXPECT_FALSE(window->CopyImageBtn->isEnabled());
}

TEST_F(WindowTest, TitleClicksSortTheGrid) {
  Open();
  window->PerformanceCDS.Append({1, "/a", 100, 0, 0, 0, 0, false, 0});
  window->PerformanceCDS.Append({2, "/b", 300, 0, 0, 0, 0, false, 0});
  // Emits the header's own signal, so the connection to the handler is tested too. The first click
  // puts the highest value on top, 300 before 100.
  window->JvDBGrid1->horizontalHeader()->sectionClicked(2);
  EXPECT_EQ(Cell(0, 0), "2");
  EXPECT_TRUE(window->JvDBGrid1->model()
                  ->headerData(2, Qt::Horizontal, Qt::FontRole)
                  .value<QFont>()
                  .bold());
  EXPECT_EQ(window->JvDBGrid1->currentIndex().row(), 0);
  // A second click on the same column reverses the order; this one calls the handler directly.
  window->JvDBGrid1TitleClick(2);
  EXPECT_EQ(Cell(0, 0), "1");
}

TEST_F(WindowTest, EngineErrorIsShownAndNoFurtherRunCanStart) {
  // A reading of 0 makes the evaluation divide by zero, which has to reach the user as an error
  // box.
  const std::string a = dir.Engine("a", "--perf 0 --sig 1");
  Open("TestsPerBuild=3\nWarmupCPU=0\nEngine1=" + a + "\n");
  window->TestBtnClick();
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(boxes.errors, (std::vector<std::string>{"Floating point division by zero"}));
  EXPECT_FALSE(window->TestBtn->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(dir.File("BuildScores.CSV")));
}

TEST_F(WindowTest, CloseDuringARunWaitsForTheEngineAndSavesTheSettings) {
  // The 700 ms sleep leaves time to close the window while the engine is still running.
  const std::string a = dir.Engine("a", "--perf 100 --sig 1 --sleep-ms 700");
  Open("TestsPerBuild=5\nWarmupCPU=0\nEngine1=" + a + "\n");
  window->TestBtnClick();
  // Done is true before a run, so its turning false shows that the run is really under way.
  ASSERT_TRUE(WaitFor([&] { return !window->Done; }));
  window->close();
  ASSERT_EQ(boxes.shown.size(), 1u);
  // rfind from position 0 can match only at the very start, so this tests the beginning of the
  // text and leaves the rest free.
  EXPECT_EQ(boxes.shown[0].rfind("The tool will close once the current bench run completes.", 0),
            0u);
  // No events are processed between close and this check, so close itself must have waited for the
  // thread.
  EXPECT_TRUE(window->MyThread->Finished());
  EXPECT_EQ(IniFile(dir.File("korrimet.ini")).ReadString("Options", "Engine1", ""), a);
  EXPECT_EQ(IniFile(dir.File("korrimet.ini")).ReadString("Options", "TestsPerBuild", ""), "5");
}

TEST_F(WindowTest, DisabledCopyButtonsDoNothing) {
  Open();
  QGuiApplication::clipboard()->clear();
  // Without a run both buttons are disabled. The clipboard was emptied first, so anything found in
  // it would come from these clicks.
  Release(window->CopyTextBtn, Qt::LeftButton, Qt::NoModifier);
  Release(window->CopyImageBtn, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
  EXPECT_FALSE(std::filesystem::exists(dir.File("Result.jpg")));
  EXPECT_EQ(window->PerformanceCDS.LastClickedColumn(), -1);  // the grid was not re-sorted
}

TEST_F(WindowTest, FailedSettingsSaveShowsTheErrorBox) {
  // A plain file named like the parent folder makes the path impossible to create, whatever rights
  // the tests run with.
  std::ofstream(dir.File("blocked")) << "a file where the folder would be";
  settings = dir.File("blocked/korrimet.ini");
  // Called without options, since the settings file could not be written here either.
  Open();
  window->close();
  // A failed save must go to the error box and not to the ordinary message box.
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_EQ(boxes.errors.size(), 1u);
  EXPECT_EQ(boxes.errors[0], "Unable to write to " + settings);
}

TEST_F(WindowTest, CloseWhileIdleSavesWithoutAMessage) {
  Open();
  // The edit is made only in the window, so finding it in the file shows that closing saved the
  // current text.
  window->CommandLineEdt->setText("bench 8");
  window->close();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(IniFile(dir.File("korrimet.ini")).ReadString("Options", "CommandLine", ""), "bench 8");
}

}  // namespace
}  // namespace korrimet
