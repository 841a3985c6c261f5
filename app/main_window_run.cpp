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

bool TForm1::AllBuildsExist() const {
  const auto engines = engines_.Engines();
  for (const auto& engine : engines)
    if (!QFileInfo(Text(engine)).isFile()) return false;
  return !engines.empty();
}

void TForm1::TestBtnClick() {
  if (!WarmupCPUCb->isChecked() && !boxes_->Confirm(kNoWarmupQuestion)) return;
  if (!AllBuildsExist()) {
    boxes_->Show("Not all build(s) could be found.");
    return;
  }
  PrepareRun();
  MyThread->Start();
}

void TForm1::PrepareRun() {
  PerformanceCDS.Empty();
  ShowTable();
  TestBtn->setEnabled(false);
  UpdateEnginesBtn->setEnabled(false);
  TestsPB->setValue(0);
  TestsPB->setMaximum(TestsPerBuildSpinEdt->value());
  const auto engines = engines_.Engines();
  BuildPB->setValue(0);
  BuildPB->setMaximum(static_cast<int>(engines.size()));
  RunsCompleted = TestsPerBuildSpinEdt->value();
  BuildsTested = static_cast<int>(engines.size());
  CommandLineUsed = CommandLineEdt->text().toStdString();
  CPUWarmUp = WarmupCPUCb->isChecked();
  RunLengthOK_ = true;
  InitANOVAPanel();
  CopyTextBtn->setEnabled(false);
  CopyImageBtn->setEnabled(false);
  // The previous worker has ended; its destructor only joins a finished thread.
  MyThread = std::make_unique<TExternProcThread>(
      RunHost{handOff_, *this, AFormatSettings}, engines, CommandLineUsed,
      PerformanceTokenEdt->text().toStdString(), SignatureTokenEdt->text().toStdString(),
      RunsCompleted, VerifySigCb->isChecked(), CPUWarmUp);
  MyThread->SetOnTerminate([this](TExternProcThread&) { ThreadComplete(); });
}

void TForm1::ThreadComplete() {
  if (auto error = MyThread->FatalException()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      boxes_->ShowError(Text(e.what()));
    }
    return;
  }
  try {
    DataSetToCSV(PerformanceCDS, "BuildScores.CSV", '"', ',', AFormatSettings);
  } catch (const std::exception& e) {
    boxes_->ShowError(Text(e.what()));
  }
  ShowTable();
  TestBtn->setEnabled(true);
  UpdateEnginesBtn->setEnabled(true);
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TForm1::FormClose() {
  if (MyThread) {
    MyThread->Terminate();
    if (!done_ && !MyThread->Finished()) {
      boxes_->Show(kCloseWaitMessage);
      // No hand-offs run here: the worker, asked to stop, makes no waiting ones.
      while (!done_ && !MyThread->Finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(550));
    }
  }
  SaveSettings();
}

void TForm1::SetTimeCaption(const std::string& caption) {
  TimeLbl->setText(Text(caption));
}
void TForm1::SetBuildLabel(const std::string& caption) {
  BuildLbl->setText(Text(caption));
}
void TForm1::SetBuildProgress(int position) {
  BuildPB->setValue(position);
}
void TForm1::SetBuildProgressMax(int maximum) {
  BuildPB->setMaximum(maximum);
}
void TForm1::SetTestsProgress(int position) {
  TestsPB->setValue(position);
}
void TForm1::ShowMessage(const std::string& text) {
  boxes_->Show(Text(text));
}

void TForm1::AppendRow(const BuildRow& row) {
  PerformanceCDS.Append(row);
  ShowTable();
}

void TForm1::UpdateRow(std::int32_t no, const RowUpdate& values, bool verify) {
  PerformanceCDS.Update(no, values, verify);
  ShowTable();
}

// The grid shows the table as it stands, with its current row selected and in view.
void TForm1::ShowTable() {
  model_->Refresh();
  const int row = model_->CurrentRow();
  if (row < 0) return;
  JvDBGrid1->selectRow(row);
  JvDBGrid1->scrollTo(model_->index(row, 0));
}

}  // namespace korrimet
