// Beyond the desktop tool: the measurement options, the chart window, and the notes on the
// last run that sit over the foot of the grid, a line with all of it in its tooltip.
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>

#include "app/main_window.h"
#include "report/machine_facts.h"
#include "report/noise_report.h"
#include "report/verdict_markdown.h"
#include "report/verdict_text.h"
#include "report/version_info.h"
#include "run/cpu_set.h"

namespace korrimet {
namespace {

constexpr int kNotesHeight = 17;

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

// Readable on the notes' dark ground.
QString Colour(Outcome outcome) {
  switch (outcome) {
    case Outcome::kFaster:
      return "#6fdc6f";
    case Outcome::kSlower:
      return "#ff7a7a";
    case Outcome::kNoClearDifference:
      break;
  }
  return "#b8b8b8";
}

}  // namespace

void TForm1::CreateExtras() {
  // In the free corner right of the ANOVA indicator, so that no control of the window moves.
  MoreBtn = new QToolButton(this);
  MoreBtn->setObjectName("MoreBtn");
  MoreBtn->setText("More");
  MoreBtn->setGeometry(785, 374, 40, 25);
  MoreBtn->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(MoreBtn);
  menu->addAction("Measurement Options...", QKeySequence("Ctrl+O"), this,
                  [this] { MeasurementOptionsClick(); });
  menu->addAction("Chart...", QKeySequence("Ctrl+G"), this, [this] { ChartClick(); });
  CopyMarkdownAct =
      menu->addAction("Copy verdict as Markdown", this, [this] { CopyMarkdownClick(); });
  // ShowNotes enables this when a run ends, and PrepareRun disables it again for the next one.
  CopyMarkdownAct->setEnabled(false);
  MoreBtn->setMenu(menu);
  new QShortcut(QKeySequence("Ctrl+O"), this, [this] { MeasurementOptionsClick(); });
  new QShortcut(QKeySequence("Ctrl+G"), this, [this] { ChartClick(); });
  measurementDialog = new MeasurementDialog(this);
  chartWindow = new ChartWindow(this);

  // A child of the grid, so CreateGrid must have run before. It belongs to the grid and not to its
  // viewport, so it stays put while the rows scroll.
  NotesLbl = new QLabel(JvDBGrid1);
  NotesLbl->setObjectName("NotesLbl");
  NotesLbl->setStyleSheet("background-color: #3f4248; padding: 0 4px;");
  NotesLbl->setTextFormat(Qt::RichText);
  NotesLbl->hide();
}

void TForm1::MeasurementOptionsClick() {
  measurementDialog->Edit(measurement);
}

void TForm1::ChartClick() {
  // Placed beside the main window only when it was hidden; a chart window already open stays where
  // the user moved it.
  if (!chartWindow->isVisible()) chartWindow->move(frameGeometry().topRight() + QPoint(8, 0));
  chartWindow->show();
  chartWindow->raise();
}

// The CPU selection itself is checked first, and only then whether it suffices for the number of
// engines in the list. TestBtnClick shows the returned text and starts nothing unless it is empty.
std::string TForm1::MeasurementProblem() const {
  if (const std::string forbidden = ForbiddenCpus(measurement.cpus); !forbidden.empty())
    return forbidden;
  return TooFewCpus(measurement.cpus, measurement.concurrent,
                    static_cast<int>(engines_.Engines().size()));
}

void TForm1::CopyMarkdownClick() {
  // Enabled only once the run has ended, so the worker no longer writes its result.
  if (!MyThread) return;
  // Uses the confidence chosen now, which may differ from the one the run was started with. The
  // result lives in MyThread until PrepareRun puts a new worker there.
  const std::string markdown =
      VerdictMarkdown(MyThread->Result(), ConfidenceAt(ConfidenceIndex()), false,
                      TakeSnapshot(*services_.facts), GetFileVersion(OwnExecutablePath()));
  QApplication::clipboard()->setText(Text(markdown));
}

void TForm1::ShowNotes(const RunResult& result) {
  const Confidence confidence = ConfidenceAt(ConfidenceIndex());
  const std::vector<VerdictLine> verdicts = VerdictLines(result, confidence, false);
  const std::vector<std::string> warnings = SummarizeNoise(result).warnings;
  // Comes before the early return, so the verdict can be copied even when there is nothing to show
  // over the grid.
  CopyMarkdownAct->setEnabled(true);
  if (verdicts.empty() && warnings.empty()) return NotesLbl->hide();
  QStringList sentences;
  QString tip;
  if (!verdicts.empty()) tip = Text(VerdictHeading(confidence, result.rounds)) + "\n";
  for (const VerdictLine& v : verdicts) {
    // The label shows rich text, so the text is escaped: a '<' in it would otherwise be read as
    // markup. The tooltip gets the same text unescaped.
    sentences << QString("<span style=\"color: %1\">%2</span>")
                     .arg(Colour(v.outcome), Text(v.text).toHtmlEscaped());
    tip += Text(v.text) + "\n";
  }
  // Two verdicts and one warning read "first; second  |  1 warning  (more in the tooltip)".
  // Without verdicts the line starts at the count, as the divider is left out.
  QString line = sentences.join("; ");
  if (!warnings.empty())
    line += QString(line.isEmpty() ? "" : "  |  ") +
            QString("%1 warning%2").arg(warnings.size()).arg(warnings.size() == 1 ? "" : "s");
  if (!warnings.empty()) tip += (tip.isEmpty() ? "" : "\n") + QString("Warnings:\n");
  for (const auto& w : warnings) tip += "- " + Text(w) + "\n";
  NotesLbl->setText(line + "  (more in the tooltip)");
  NotesLbl->setToolTip(tip.trimmed());
  PlaceNotes();
  NotesLbl->show();
}

// No layout manages the label, so its place is worked out from the grid's present size and has to
// be set again when that changes. A grid 600 wide and 200 high with a visible scroll bar of 15
// gives bottom 184, so the label starts at y 167 and is 598 wide, clear of the bar.
void TForm1::PlaceNotes() {
  const QScrollBar* bar = JvDBGrid1->horizontalScrollBar();
  const int bottom = JvDBGrid1->height() - 1 - (bar->isVisible() ? bar->height() : 0);
  NotesLbl->setGeometry(1, bottom - kNotesHeight, JvDBGrid1->width() - 2, kNotesHeight);
}

}  // namespace korrimet
