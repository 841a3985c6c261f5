// The ANOVA indicator, the confidence choice, the copy buttons and the title clicks.
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/main_window.h"
#include "report/file_output.h"
#include "report/jpeg_file.h"
#include "report/report_image.h"
#include "report/speedup_report.h"
#include "report/version_info.h"
#include "stats/anova.h"

namespace korrimet {

void TForm1::InitANOVAPanel() {
  ANOVACaption->setVisible(true);
  ANOVALbl->setVisible(false);
  PassFailLbl->setVisible(false);
  ANOVAPanel->setStyleSheet("");  // the face colour of the look in use
}

void TForm1::SetPanelColour(const QColor& colour) {
  // Its own style sheet keeps the application's style from painting over the verdict.
  ANOVAPanel->setStyleSheet(
      QString("#ANOVAPanel { background-color: %1; } QLabel { color: white; }").arg(colour.name()));
}

void TForm1::ConfidenceRGClick() {
  const AnovaVerdict v =
      EvaluateAnova(BuildsTested, RunsCompleted, OmnibusFValue, ConfidenceAt(ConfidenceIndex()));
  ANOVA_Passed = v.passed;
  CopyTextBtn->setEnabled(v.copyTextEnabled);
  CopyImageBtn->setEnabled(v.copyImageEnabled);
  if (!v.showVerdict) return InitANOVAPanel();
  ANOVACaption->setVisible(false);
  ANOVALbl->setVisible(true);
  PassFailLbl->setVisible(true);
  PassFailLbl->setText(ANOVA_Passed ? "Passed" : "Failed");
  SetPanelColour(ANOVA_Passed ? QColor(0, 128, 0) : QColor(255, 0, 0));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The copy buttons answer the release of any mouse button, never the keyboard. A
  // filter sees the events of a disabled button too, and a disabled button does nothing.
  if ((watched == CopyTextBtn || watched == CopyImageBtn) &&
      event->type() == QEvent::MouseButtonRelease) {
    auto* button = static_cast<QPushButton*>(watched);
    const auto* release = static_cast<QMouseEvent*>(event);
    if (button->isEnabled())
      CopyBtnMouseUp(button, release->modifiers().testFlag(Qt::ControlModifier));
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::CopyBtnMouseUp(QPushButton* sender, bool ctrl) {
  try {
    // The report walks the builds in number order, and the grid shows that order afterwards.
    PerformanceCDS.TitleClick(NoField);
    PerformanceCDS.ActivateIndex("ANoIdx");
    PerformanceCDS.MoveFirst();
    const ReportRun run{GetFileVersion(OwnExecutablePath()),
                        PerformanceCDS.RowsByNumber(),
                        RunsCompleted,
                        BuildsTested,
                        CommandLineUsed,
                        CPUWarmUp,
                        RunLengthOK,
                        ANOVA_Passed};
    const Confidence confidence = ConfidenceAt(ConfidenceIndex());
    const MachineSnapshot machine = TakeSnapshot(*services_.facts);
    const auto pairs = ComparePairs(run, confidence, ctrl, machine);
    const auto lines = SpeedupReportLines(run, confidence, pairs, machine, AFormatSettings);
    if (ctrl) PerformanceCDS.MoveLast();
    ShowTable();
    if (sender == CopyTextBtn) {
      QApplication::clipboard()->setText(QString::fromStdString(JoinReportLines(lines)));
    } else {
      // The clipboard gets the picture first; a file that cannot be written leaves it there.
      const QImage picture = ReportImage(lines);
      QApplication::clipboard()->setImage(picture);
      WriteFile("Result.jpg", JpegBytes(picture));
    }
  } catch (const std::exception& e) {
    ShowTable();
    boxes_->ShowError(QString::fromStdString(e.what()));
  }
}

void TForm1::JvDBGrid1TitleClick(int column) {
  PerformanceCDS.TitleClick(column);
  ShowTable();
}

}  // namespace korrimet
