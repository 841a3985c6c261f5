// The window driven as a user would, offscreen, with the fake engine through the real shell.
#include "qt/main_window.h"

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
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "qt/chart_window.h"
#include "qt/measurement_dialog.h"
#include "qt/window_fixture.h"
#include "support/still_facts.h"
#include "support/temp_dir.h"
#include "window/ini_file.h"

namespace korrimet {
namespace {

using test::WindowTest;

// Open() gets no options here, so it leaves the settings file as this test wrote it. The file
// names no engine and no run has taken place, which is the state in which the run and copy buttons
// must be disabled.
TEST_F(WindowTest, FirstStartShowsThePresentersSettings) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Open() has the window read it.
  std::ofstream(settings)
      << "[Options]\nCommandLine=bench 8\nTestsPerBuild=7\nConfidenceDefault=2\n";
  Open();
  EXPECT_EQ(window->windowTitle(), "Korrimet Version -  ");  // no version table in tests
  EXPECT_EQ(Find<QLineEdit>("CommandLineEdt")->text(), "bench 8");
  EXPECT_EQ(Find<QSpinBox>("TestsPerBuildSpinEdt")->value(), 7);
  EXPECT_TRUE(Find<QCheckBox>("WarmupCPUCb")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>("ConfidenceRG2")->isChecked());
  EXPECT_FALSE(Find<QPushButton>("TestBtn")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("CopyTextBtn")->isEnabled());
  EXPECT_EQ(Find<QLabel>("TestsLbl")->text(), "Tests Progress");
  EXPECT_EQ(Find<QLabel>("BuildLbl")->text(), "Builds Progress");
  EXPECT_TRUE(Find<QLabel>("ANOVACaption")->isVisible());
  EXPECT_FALSE(Find<QLabel>("PassFailLbl")->isVisible());
  // An edit reaches the presenter at once.
  Find<QLineEdit>("CommandLineEdt")->setText("bench 9");
  // click() emits the clicked signal as a user's press does; setChecked() would emit just toggled,
  // and a handler bound to clicked would not run.
  Find<QRadioButton>("ConfidenceRG0")->click();
  EXPECT_EQ(window->Presenter().Settings().commandLine, "bench 9");
  EXPECT_EQ(window->Presenter().ConfidenceIndex(), 0);
}

// The spin edit shows the value in force whole, 1000 too; what is typed stays within three
// characters.
TEST_F(WindowTest, TestsPerBuildShowsTheValueInForceAndTakesThreeTypedDigits) {
  // Open() puts the [Options] line in front of this text. The value has four digits on purpose,
  // one more than can be typed.
  Open("TestsPerBuild=1000\n");
  auto* spin = Find<QSpinBox>("TestsPerBuildSpinEdt");
  QLineEdit* edit = spin->findChild<QLineEdit*>();
  EXPECT_EQ(edit->text(), "1000");
  EXPECT_EQ(window->Presenter().Settings().tests, 1000);
  edit->setFocus();
  // With the cursor behind the last digit the 5 would make 10005; the edit has to refuse it and
  // leave 1000 as it is.
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_5);
  EXPECT_EQ(edit->text(), "1000");
  // The selection makes the first key replace the old text. The digits then go in as 4, 45, 456,
  // and the 7 is dropped, so the presenter ends with 456.
  edit->selectAll();
  QTest::keyClicks(edit, "4567");
  EXPECT_EQ(edit->text(), "456");
  EXPECT_EQ(window->Presenter().Settings().tests, 456);
}

TEST_F(WindowTest, GridGrowsAndTheBottomRowFollowsTheBottomEdge) {
  Open();
  // The new size below is 200 wider and 100 higher than this minimum, so a control that keeps its
  // place can be told from one that follows an edge.
  EXPECT_EQ(window->minimumSize(), QSize(829, 407));
  window->resize(1029, 507);
  // Geometry may change while queued events are handled, so they are carried out before positions
  // are read.
  QCoreApplication::processEvents();
  // The grid grows with the window: it ends at x 5 + 1019 = 1024, 5 short of the right edge, and
  // at y 110 + 357 = 467, 40 above the bottom. The test button at 474 stays 33 above the bottom
  // edge, while Panel1 keeps its place at the top.
  EXPECT_EQ(Grid()->geometry(), QRect(5, 110, 1019, 357));
  EXPECT_EQ(Find("TestBtn")->pos(), QPoint(8, 474));
  EXPECT_EQ(Find("ANOVAPanel")->pos(), QPoint(722, 471));
  EXPECT_EQ(Find("Panel1")->pos(), QPoint(16, 8));
}

TEST_F(WindowTest, WholeRunFillsTheGridShowsTheVerdictAndCopiesOnRelease) {
  // The readings are listed in the order of the tests, three for TestsPerBuild=3. Build b averages
  // (110 + 111 + 109) / 3 = 110.0, the figure expected in its row below.
  const std::string a = dir.Engine("a", "--perf 100,101,99 --sig 1000");
  const std::string b = dir.Engine("b", "--perf 110,111,109 --sig 1000");
  const std::string c = dir.Engine("c", "--perf 100,102,98 --sig 1000");
  Open("TestsPerBuild=3\nWarmupCPU=0\nEngine1=" + a + "\nEngine2=" + b + "\nEngine3=" + c + "\n");
  Find<QPushButton>("TestBtn")->click();
  // These two checks run before any event is processed, so the click itself has to switch the
  // button to Stop and lock the engine list.
  EXPECT_EQ(Find<QPushButton>("TestBtn")->text(), "Stop");
  EXPECT_FALSE(Find<QPushButton>("UpdateEnginesBtn")->isEnabled());
  // Fatal, because the checks below read results that a run cut off after the ten seconds of
  // WaitFor() would not have.
  ASSERT_TRUE(RunToEnd());
  // Finished() can turn true in the middle of a batch of events; what is still queued for the
  // window is carried out before its widgets are read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes.errors.empty());
  EXPECT_EQ(Find<QPushButton>("TestBtn")->text(), "Begin Tests");
  EXPECT_TRUE(Find<QPushButton>("UpdateEnginesBtn")->isEnabled());
  EXPECT_EQ(Grid()->model()->rowCount(), 3);
  EXPECT_EQ(Cell(1, 2), "110.0");
  EXPECT_EQ(Grid()->model()->headerData(6, Qt::Horizontal).toString(), "Avg Time/run");
  EXPECT_EQ(Find<QLabel>("PassFailLbl")->text(), "Passed");
  EXPECT_TRUE(Find<QLabel>("PassFailLbl")->isVisible());
  EXPECT_NE(Find("ANOVAPanel")->styleSheet().indexOf("#008000"), -1);
  EXPECT_TRUE(Find<QLabel>("TimeLbl")->text().contains(" secs"));

  auto* copyText = Find<QPushButton>("CopyTextBtn");
  // The clipboard belongs to the whole application, so it may still hold what an earlier test
  // copied.
  QGuiApplication::clipboard()->clear();
  copyText->setFocus();
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QCoreApplication::sendEvent(copyText, &space);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());  // the keyboard copies nothing
  // Release() sends a mouse release without a press before it. The copy has to hang on the release
  // alone, accept the right button too, and take Ctrl from the event's own modifiers.
  Release(copyText, Qt::RightButton, Qt::ControlModifier);
  const QString report = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(report.startsWith("Korrimet: ")) << report.toStdString();
  // The report has 12 lines before the pairs, and three builds make 3 x 2 / 2 = 3 pairs. Each line
  // ends in CR LF, the last one as well, so the count of line ends is the count of lines.
  EXPECT_EQ(report.count("\r\n"), 12 + 3);  // every pair with Ctrl held

  Release(Find<QPushButton>("CopyImageBtn"), Qt::LeftButton, Qt::NoModifier);
  // 15 lines of 14 pixels plus 20 make 210 + 20 = 230, the height that the saved picture must have
  // too.
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(800, 15 * 14 + 20));
  // The picture is written to the current directory, which the fixture's inDir has set to the
  // test's own folder.
  EXPECT_EQ(QImage(QString::fromStdString(dir.File("Result.jpg"))).size(), QSize(800, 230));
}

// sendEvent() hands the releases straight to the disabled buttons. Clipboard, picture file and
// sort order must all stay untouched.
TEST_F(WindowTest, DisabledCopyButtonsDoNothing) {
  Open();
  QGuiApplication::clipboard()->clear();
  Release(Find<QPushButton>("CopyTextBtn"), Qt::LeftButton, Qt::NoModifier);
  Release(Find<QPushButton>("CopyImageBtn"), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
  EXPECT_FALSE(std::filesystem::exists(dir.File("Result.jpg")));
  EXPECT_EQ(window->Presenter().Order().LastClickedColumn(), -1);  // not re-sorted
}

TEST_F(WindowTest, TheGridShowsTheChosenEnginesOutliersAndNotes) {
  // Five readings lie within 2 of 1000 and the sixth, 600, is far off. That one reading drives the
  // red cell, its tooltip and the wide interval checked below.
  const std::string a =
      dir.Engine("a", "--perf 1000,1001,999,1000,1002,600 --sig 20000 --sleep-ms 100");
  const std::string b = dir.Engine("b", "--perf 1100 --sig 20000");
  Open("TestsPerBuild=6\nWarmupCPU=0\nEngine1=" + a + "\nEngine2=" + b + "\n");
  EXPECT_FALSE(Find("NotesLbl")->isVisible());
  // The slot is called directly and the cells are read before any event is processed, so they show
  // the grid as it is filled at the start of a run.
  window->TestBtnClick();
  EXPECT_EQ(Cell(1, 0), "2");  // listed before it ran, its figures empty
  EXPECT_EQ(Cell(1, 1), b);
  EXPECT_EQ(Cell(1, 2), "");
  ASSERT_TRUE(RunToEnd());
  QCoreApplication::processEvents();
  const QModelIndex worst = Grid()->model()->index(0, WorstField);
  EXPECT_EQ(worst.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 96, 96));
  EXPECT_TRUE(worst.data(Qt::ToolTipRole).toString().contains("tests 6"));
  EXPECT_TRUE(Find("NotesLbl")->isVisible());
  // The notes line has a row of its own: no row of the grid lies under it.
  const QRect notes(Find("NotesLbl")->mapTo(window.get(), QPoint()), Find("NotesLbl")->size());
  EXPECT_FALSE(notes.intersects(Grid()->geometry()));
  // QRect::bottom() is top + height - 1, the last pixel row inside, so bottom() + 1 is the first
  // row under the grid.
  EXPECT_EQ(notes.top(), Grid()->geometry().bottom() + 1);
  // In a window 407 high this leaves the 40 pixels below it that the grid alone leaves when no
  // notes are shown: the line takes its height from the grid, not from the bottom row.
  EXPECT_EQ(notes.bottom(), 366);
  // a's outlier leaves the paired interval wide: a sentence in grey.
  EXPECT_TRUE(
      Find<QLabel>("NotesLbl")
          ->text()
          .startsWith("<span style=\"color: #b8b8b8\">b: no clear difference from a (control): -"))
      << Find<QLabel>("NotesLbl")->text().toStdString();
  auto* markdown = window->findChild<QAction*>("CopyMarkdownAct");
  // Guards the pointer before trigger(); a disabled action would ignore the call and leave the
  // clipboard as it was.
  ASSERT_TRUE(markdown && markdown->isEnabled());
  markdown->trigger();
  // The figure is the geometric mean of the ratios round by round: five near 1.10 and 1100 / 600 =
  // 1.83 give about 1.197. The ratio of the plain averages, 1100 / 933.7, would give +17.8
  // instead.
  EXPECT_NE(QGuiApplication::clipboard()->text().indexOf("| b | a (control) | +19.7"), -1)
      << QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(WindowTest, TitleClicksSortTheGridAndOnlyTheSortTitleIsBold) {
  const std::string a = dir.Engine("a", "--perf 100 --sig 1000");
  const std::string b = dir.Engine("b", "--perf 300 --sig 1000");
  Open("TestsPerBuild=1\nWarmupCPU=0\nEngine1=" + a + "\nEngine2=" + b + "\n");
  window->TestBtnClick();
  ASSERT_TRUE(RunToEnd());
  QHeaderView* header = Grid()->horizontalHeader();
  // Emits the header's signal as a click on the title would, so the connection to the window is
  // tested along with the sort. The first click puts the highest average on top, here build 2 with
  // 300.
  header->sectionClicked(AverageField);
  QCoreApplication::processEvents();
  EXPECT_EQ(Cell(0, 0), "2");
  EXPECT_EQ(Grid()->currentIndex().row(), 0);
  // A selected row must not make every title bold: the sort mark would be lost.
  Grid()->selectRow(1);
  EXPECT_FALSE(header->highlightSections());
  for (int c = 0; c < FieldCount; ++c)
    EXPECT_EQ(Grid()->model()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(),
              c == AverageField)
        << c;
  // A second click on the same title turns the order round, so build 1 with 100 comes first.
  window->JvDBGrid1TitleClick(AverageField);
  QCoreApplication::processEvents();
  EXPECT_EQ(Cell(0, 0), "1");
}

TEST_F(WindowTest, KeysOpenTheChartsAndTheOptions) {
  Open();
  window->activateWindow();
  // Qt runs a window's shortcuts only while that window is active, so it is made active here
  // without relying on the platform.
  QApplication::setActiveWindow(window.get());
  QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
  auto* charts = Find<ChartWindow>("ChartWindow");
  ASSERT_TRUE(charts->isVisible());
  auto* tabs = charts->findChild<QTabWidget*>("ChartTabs");
  ASSERT_EQ(tabs->count(), 1);
  const auto* none = qobject_cast<QLabel*>(tabs->widget(0));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->text(), "No readings yet");
  charts->hide();

  auto* options = Find<MeasurementDialog>("MeasurementDialog");
  bool opened = false;
  // The dialog holds the key press below in an event loop of its own until it closes. The timer
  // must be queued first: it fires inside that loop, notes that the dialog is visible and closes
  // it, or the test would hang.
  QTimer::singleShot(0, options, [&] {
    opened = options->isVisible();
    options->reject();
  });
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(opened);
}

TEST(ChartPlace, BesideTheWindowWithinTheAvailableArea) {
  const QRect screen(0, 0, 1600, 900);
  const QSize size(820, 560);
  struct Case {
    QRect main;
    QRect expected;
  };
  // The gap is 8 pixels. On the right x is 0 + 700 + 8 = 708, and 708 + 820 still fits in 1600.
  // From 836 the right side would start at 1544, so the left is taken: 836 - 8 - 820 = 8. In the
  // last case y = 600 would end at 1160, so it moves up to 900 - 560 = 340.
  const Case cases[] = {
      {{0, 0, 700, 450}, {708, 0, 820, 560}},        // room on the right
      {{836, 0, 700, 450}, {8, 0, 820, 560}},        // none on the right: on the left
      {{300, 100, 850, 450}, {300, 100, 820, 560}},  // room on neither side: over it
      {{0, 600, 700, 450}, {708, 340, 820, 560}},    // kept above the bottom edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceBeside(c.main, size, screen), c.expected) << c.main.x();
  // An area smaller than the wanted size cuts the window down to the area itself.
  EXPECT_EQ(PlaceBeside({0, 0, 300, 300}, size, {0, 0, 600, 400}), QRect(0, 0, 600, 400));
}

// The dialog takes any CPU number; whether the process may use it is checked when a run begins.
// The refused value is still written to the settings when the window closes.
TEST_F(WindowTest, MeasurementOptionsAreCheckedBeforeARunAndKept) {
  const std::string a = dir.Engine("a", "--perf 1000 --sig 20000");
  Open("WarmupCPU=1\nEngine1=" + a + "\n");
  auto* options = Find<MeasurementDialog>("MeasurementDialog");
  // Queued before the dialog opens, for the same reason as in the shortcut test:
  // MeasurementOptionsClick() returns only after the dialog has closed.
  QTimer::singleShot(0, options, [options] {
    options->cpus->setText("4000");
    options->accept();
  });
  window->MeasurementOptionsClick();
  EXPECT_EQ(window->Presenter().Settings().cpus, std::vector<int>{4000});
  window->TestBtnClick();
  // With an engine listed, the CPU is what stops the run. This relies on the test process not
  // being allowed a CPU numbered 4000.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].find("may not use CPU 4000"), std::string::npos) << boxes.shown[0];
  EXPECT_FALSE(window->Presenter().Running());
  window->close();
  EXPECT_EQ(IniFile(settings).ReadString("Measurement", "CPUs", ""), "4000");
}

TEST_F(WindowTest, FailedSettingsSaveShowsTheErrorBox) {
  std::ofstream(dir.File("blocked")) << "a file where the folder would be";
  // Has to be set before Open(), which passes the path to the window. Its parent is a regular
  // file, so opening it fails with ENOTDIR, whose system text ends the message.
  settings = dir.File("blocked/korrimet.ini");
  Open();
  window->close();
  // The failure must go through ShowError() and not through the plain box, and it must be reported
  // once.
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_EQ(boxes.errors.size(), 1u);
  EXPECT_EQ(boxes.errors[0], "Unable to write to " + settings + ": Not a directory");
}

}  // namespace
}  // namespace korrimet
