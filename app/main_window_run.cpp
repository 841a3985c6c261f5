// The window's side of a run: its start, the hand-offs of the worker, its end, and the close
// that waits for a running engine.
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <chrono>
#include <thread>

#include "app/main_window.h"
#include "report/csv_export.h"
#include "report/file_output.h"

namespace korrimet {
namespace {

const char* kNoWarmupQuestion =
    "You have disabled CPU warmup.  If TurboBoost or equivalent is\r\n"
    "not also disabled, the early stages of the testing will be\r\n"
    "SIGNIFICANTLY impacted.  Do you want to run without a CPU warmup?";

const char* kCloseWaitMessage =
    "The tool will close once the current bench run completes.  Please wait...\r\n\n"
    "If you forcibly close (terminate Korrimet in Task Manager), the engine\r\n"
    "will remain running and will also need termination in Task Manager.";

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

// A folder or a missing path fails the test, and an empty list counts as a failure too, so a run
// needs at least one engine.
bool TForm1::AllBuildsExist() const {
  const auto engines = engines_.Engines();
  for (const auto& engine : engines)
    if (!QFileInfo(Text(engine)).isFile()) return false;
  return !engines.empty();
}

// Every check comes before PrepareRun, which empties the table and replaces the worker. A refused
// start thus leaves the last results on show.
void TForm1::TestBtnClick() {
  if (!WarmupCPUCb->isChecked() && !boxes_->Confirm(kNoWarmupQuestion)) return;
  if (!AllBuildsExist()) {
    boxes_->Show("Not all build(s) could be found.");
    return;
  }
  if (const std::string problem = MeasurementProblem(); !problem.empty()) {
    boxes_->Show(Text("The engines cannot run as the measurement options ask: " + problem));
    return;
  }
  PrepareRun();
  MyThread->Start();
}

// Copies the controls into fields and settings once, so that the report later describes the run as
// it was started, even if the user has edited the controls since.
void TForm1::PrepareRun() {
  PerformanceCDS.Empty();
  ShowTable();
  TestBtn->setEnabled(false);
  UpdateEnginesBtn->setEnabled(false);
  TestsPB->setValue(0);
  TestsPB->setMaximum(TestsPerBuildSpinEdt->value());
  RunSettings settings;
  settings.engines = engines_.Engines();
  BuildPB->setValue(0);
  BuildPB->setMaximum(static_cast<int>(settings.engines.size()));
  // The number asked for; TestsComplete replaces it with the number actually run.
  RunsCompleted = TestsPerBuildSpinEdt->value();
  BuildsTested = static_cast<int>(settings.engines.size());
  CommandLineUsed = CommandLineEdt->text().toStdString();
  CPUWarmUp = WarmupCPUCb->isChecked();
  // Assumed good until BuildMeasured brings the worker's own value.
  RunLengthOK = true;
  InitANOVAPanel();
  CopyTextBtn->setEnabled(false);
  CopyImageBtn->setEnabled(false);
  settings.commandLine = CommandLineUsed;
  settings.perfToken = PerformanceTokenEdt->text().toStdString();
  settings.sigToken = SignatureTokenEdt->text().toStdString();
  settings.tests = RunsCompleted;
  settings.verify = VerifySigCb->isChecked();
  settings.warmup = CPUWarmUp;
  settings.cpus = measurement.cpus;
  settings.concurrent = measurement.concurrent;
  settings.targetPrecisionPct = measurement.targetPrecisionPct;
  settings.confidence = ConfidenceAt(ConfidenceIndex());
  NotesLbl->hide();
  CopyMarkdownAct->setEnabled(false);
  // Must stay ahead of the new worker, since the settings are moved into it and are not to be read
  // afterwards.
  chartWindow->Begin(settings);
  // The previous worker has ended; its destructor only joins a finished thread.
  MyThread = std::make_unique<TExternProcThread>(RunHost{handOff_, *this, AFormatSettings},
                                                 std::move(settings));
}

void TForm1::ThreadComplete() {
  const RunResult& result = MyThread->Result();
  if (result.ending == RunEnding::kError) {
    // On purpose, "Begin Tests" stays disabled: after an error no further run starts until
    // the tool is started again, and no file is written.
    boxes_->ShowError(Text(result.message));
    return;
  }
  try {
    std::vector<BuildRow> rows;
    // Rows gives pointers into the table, while the CSV writer is handed rows by value.
    for (const BuildRow* row : PerformanceCDS.Rows()) rows.push_back(*row);
    WriteFile("BuildScores.CSV", CsvText(rows, '"', ',', AFormatSettings));
  } catch (const std::exception& e) {
    // A CSV file that cannot be written is reported, but the buttons are still enabled below, so
    // the next run can start.
    boxes_->ShowError(Text(e.what()));
  }
  PerformanceCDS.MoveLast();
  ShowTable();
  TestBtn->setEnabled(true);
  UpdateEnginesBtn->setEnabled(true);
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

// Asks the worker to stop before anything else, then holds the close until it has finished. The
// settings are saved in either case, with or without a run.
void TForm1::FormClose() {
  if (MyThread) {
    MyThread->RequestStop();
    if (!Done && !MyThread->Finished()) {
      // Shown before the wait because the loop below blocks this thread, and the window cannot
      // repaint or answer meanwhile. Both conditions are tested again after the box, as the run
      // may have ended while it was open.
      boxes_->Show(kCloseWaitMessage);
      // No hand-offs run here: the worker, asked to stop, makes no waiting ones.
      while (!Done && !MyThread->Finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(550));
    }
  }
  SaveSettings();
}

void TForm1::Progress(const RunProgress& progress) {
  Done = false;
  BuildLbl->setText(progress.phase == RunPhase::kWarmup ? "Warmup" : "Builds Progress");
  // The maximum goes first because a progress bar ignores a value beyond its range: after a phase
  // of 3 steps, step 4 of 5 would be lost.
  BuildPB->setMaximum(progress.steps);
  BuildPB->setValue(progress.step);
  TestsPB->setValue(progress.testsDone);
  TimeLbl->setText(Text(progress.elapsed));
}

// build counts from 1, hence the index build - 1. Test 1 adds the build's row, and later tests
// overwrite that row with the newer figures.
void TForm1::BuildMeasured(const RunResult& result, int build, int test) {
  const BuildRow& row = result.builds[build - 1].row;
  if (test == 1)
    PerformanceCDS.Append(row);
  else
    PerformanceCDS.Update(row);
  RunLengthOK = result.runLengthOK;
  // The marks are set before ShowTable, which refreshes the model and so brings them to the screen
  // together with the new row.
  model_->MarkOutliers(result.builds[build - 1]);
  chartWindow->Add(result, build, test);
  ShowTable();
}

void TForm1::ShowMessage(const std::string& text) {
  boxes_->Show(Text(text));
}

// ConfidenceRGClick computes the verdict from these fields, so they must be set before the call.
// If 20 tests were asked for and the run stopped after 12, the verdict has to use 12.
void TForm1::TestsComplete(const RunResult& result) {
  OmnibusFValue = result.omnibusF;
  RunsCompleted = result.TestsPerBuild();  // fewer when the run stopped at its precision
  Done = true;
  ConfidenceRGClick();
}

void TForm1::RunEnded(const RunResult& result) {
  Done = true;
  ShowNotes(result);
  chartWindow->Finish(result);
  // Comes last because it may open an error box; the notes and charts are up to date by then.
  ThreadComplete();
}

// The grid shows the table as it stands, with its current row selected and in view.
void TForm1::ShowTable() {
  model_->Refresh();
  // Asked only after Refresh, so that the row matches the order now shown. A negative row means
  // there is none to select.
  const int row = model_->CurrentRow();
  if (row < 0) return;
  JvDBGrid1->selectRow(row);
  JvDBGrid1->scrollTo(model_->index(row, 0));
}

}  // namespace korrimet
