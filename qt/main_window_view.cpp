// The window's side of the presenter: the user's actions go to it, and what it says has
// changed is shown here.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "picture/jpeg_file.h"
#include "picture/report_image.h"
#include "qt/chart_window.h"
#include "qt/main_window.h"
#include "qt/measurement_dialog.h"
#include "qt/qt_text.h"
#include "qt/results_model.h"
#include "window/notes_colours.h"

namespace korrimet {
namespace {

// User actions are handed to the presenter, which answers through Changed or Measured with a mask
// of the parts that differ. Show turns that mask into calls, one per bit, and the functions it
// calls read the presenter afresh, so no values travel with the mask. Changed draws at once, while
// Measured lets the bits gather in pending_ until this interval since the last draw has passed.
// Filling the controls raises the same signals as a user's edit, which is why updatingControls_
// brackets those steps.
constexpr int kShowMs = 33;  // at most 30 redraws a second while readings come in

QString ColourName(Rgb c) {
  return QColor(c.red, c.green, c.blue).name();
}

}  // namespace

// Needs the grid to exist already, because WaitPanel is created as a child of JvDBGrid1.
void TForm1::CreateExtras() {
  // In the free corner right of the ANOVA indicator, so that no control of the window moves.
  MoreBtn = new QToolButton(this);
  MoreBtn->setObjectName("MoreBtn");
  MoreBtn->setText("More");
  MoreBtn->setGeometry(785, 374, 40, 25);
  MoreBtn->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(MoreBtn);
  // Each action belongs to the window as well, so that its key works with the menu closed;
  // one action, one key.
  QAction* options = menu->addAction("Measurement Options...", QKeySequence("Ctrl+O"), this,
                                     [this] { MeasurementOptionsClick(); });
  QAction* chart =
      menu->addAction("Chart...", QKeySequence("Ctrl+G"), this, [this] { ChartClick(); });
  addActions({options, chart});
  CopyMarkdownAct = menu->addAction("Copy verdict as Markdown", this,
                                    [this] { presenter_.CopyVerdictMarkdown(); });
  CopyMarkdownAct->setObjectName("CopyMarkdownAct");
  ContinueAct = menu->addAction("Continue the interrupted run", this,
                                [this] { presenter_.ContinueInterrupted(); });
  ContinueAct->setObjectName("ContinueAct");
  MoreBtn->setMenu(menu);
  measurementDialog_ = new MeasurementDialog(this);
  chartWindow_ = new ChartWindow(presenter_, this);

  NotesLbl = new QLabel(this);
  NotesLbl->setObjectName("NotesLbl");
  NotesLbl->setStyleSheet(QString("background-color: %1; color: %2; padding: 0 4px;")
                              .arg(ColourName(kNotesGround), ColourName(kNotesText)));
  // Rich text lets each verdict have its own colour. In return, everything ShowNotes puts here
  // from the presenter has to be escaped.
  NotesLbl->setTextFormat(Qt::RichText);
  NotesLbl->hide();

  WaitPanel = new QFrame(JvDBGrid1);
  WaitPanel->setObjectName("WaitPanel");
  WaitPanel->setFrameShape(QFrame::StyledPanel);
  WaitPanel->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(WaitPanel);
  auto* waiting = new QLabel(Text(WindowPresenter::kWaitingText), WaitPanel);
  waiting->setAlignment(Qt::AlignCenter);
  auto* endNow = new QPushButton("End the Engine Now", WaitPanel);
  endNow->setObjectName("EndEngineBtn");
  connect(endNow, &QPushButton::clicked, this, [this] { presenter_.EndEngineNow(); });
  layout->addWidget(waiting);
  layout->addWidget(endNow, 0, Qt::AlignCenter);
  WaitPanel->resize(320, 80);
  WaitPanel->hide();
}

// The presenter's own Close() calls close(), which arrives here again, so CloseRequested is asked
// a second time and its answer still decides.
void TForm1::closeEvent(QCloseEvent* event) {
  // During a run the window stays, painting, until the engine has finished.
  if (presenter_.CloseRequested())
    event->accept();
  else
    event->ignore();
}

void TForm1::TestBtnClick() {
  presenter_.BeginOrStop();
}

// The limit is set before the list is handed over. exec() blocks until the dialog ends and its
// result code is not consulted: whatever Engines() then returns goes to the presenter.
void TForm1::UpdateEnginesBtnClick() {
  engines_.MaxEngines = RunSettings::kMaxEngines;
  engines_.SetEngines(presenter_.Engines());
  engines_.exec();
  presenter_.SetEngines(engines_.Engines());
}

void TForm1::ConfidenceRGClick(int index) {
  presenter_.ChooseConfidence(index);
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
  // Passing the event on lets the button handle the release as well and come up again; returning
  // true here would swallow it.
  return QWidget::eventFilter(watched, event);
}

void TForm1::CopyBtnMouseUp(QPushButton* sender, bool ctrl) {
  presenter_.Copy(sender == CopyImageBtn, ctrl);
}

void TForm1::JvDBGrid1TitleClick(int column) {
  presenter_.TitleClick(column);
}

// Edit works on a copy and writes to it only when the user confirms. After a cancel the presenter
// is given the values it already had.
void TForm1::MeasurementOptionsClick() {
  RunSettings options = presenter_.Settings();
  measurementDialog_->Edit(options);
  presenter_.SetMeasurement(options);
}

void TForm1::ChartClick() {
  chartWindow_->ShowBeside(frameGeometry());
}

// The mask takes in the bits still waiting from Measured, since Show clears pending_ and they
// would otherwise be lost.
void TForm1::Changed(Parts parts) {
  Show(pending_ | parts);
}

// A reading 10 ms after the last draw starts the timer for the remaining 23 ms; another at 20 ms
// finds it active and only adds its bits. A reading after 33 ms or more draws immediately.
void TForm1::Measured(Parts parts) {
  pending_ |= parts;
  const auto since = static_cast<int>(sinceShown_.elapsed());
  if (since >= kShowMs)
    Show(pending_);
  else if (!coalesce_.isActive())
    coalesce_.start(kShowMs - since);
}

// The waiting state is reset before anything is drawn, so bits that arrive during the drawing are
// kept for the next round. Stopping the timer drops a redraw that this one has made needless.
void TForm1::Show(Parts parts) {
  pending_ = 0;
  coalesce_.stop();
  sinceShown_.restart();
  if (parts & kSettingsPart) ShowSettings();
  if (parts & kButtonsPart) ShowButtons();
  if (parts & kAnovaPart) ShowAnova();
  if (parts & kProgressPart) ShowProgress();
  if (parts & kTablePart) ShowTable();
  if (parts & kNotesPart) ShowNotes();
  if (parts & kClosingPart) ShowClosing();
  if (parts & kResultPart) chartWindow_->Changed();
}

void TForm1::ShowSettings() {
  // setText, setValue and setChecked emit change signals, so the flag has to be up before the
  // first of them and stay up until the last button is set.
  updatingControls_ = true;
  const RunSettings& s = presenter_.Settings();
  CommandLineEdt->setText(Text(s.commandLine));
  TestsPerBuildSpinEdt->setValue(s.tests);
  PerformanceTokenEdt->setText(Text(s.perfToken));
  SignatureTokenEdt->setText(Text(s.sigToken));
  WarmupCPUCb->setChecked(s.warmup);
  VerifySigCb->setChecked(s.verify);
  const int confidence = presenter_.ConfidenceIndex();
  // An exclusive group refuses to uncheck its checked button. With index -1 exclusivity is
  // therefore lifted, the loop clears every button, and it is restored afterwards. Going from 0 to
  // 2 it stays on: unchecking button 0 is refused, then checking button 2 releases it.
  confidenceButtons_->setExclusive(confidence >= 0);
  for (auto* b : confidenceButtons_->buttons())
    b->setChecked(confidenceButtons_->id(b) == confidence);
  confidenceButtons_->setExclusive(true);
  updatingControls_ = false;
}

void TForm1::ShowButtons() {
  const ButtonStates& b = presenter_.Buttons();
  // One button both begins and stops a run, so its caption is renewed together with its state.
  TestBtn->setText(Text(presenter_.BeginCaption()));
  TestBtn->setEnabled(b.begin);
  UpdateEnginesBtn->setEnabled(b.updateEngines);
  CopyTextBtn->setEnabled(b.copyText);
  CopyImageBtn->setEnabled(b.copyImage);
  CopyMarkdownAct->setEnabled(b.copyMarkdown);
  ContinueAct->setEnabled(presenter_.CanContinueInterrupted());
}

void TForm1::ShowAnova() {
  const AnovaLook look = presenter_.Anova();
  const bool verdict = look != AnovaLook::kNeutral;
  ANOVACaption->setVisible(!verdict);
  ANOVALbl->setVisible(verdict);
  PassFailLbl->setVisible(verdict);
  // A style sheet also reaches the widgets inside the panel, so emptying it takes back the white
  // label text along with the background.
  if (!verdict) return ANOVAPanel->setStyleSheet("");  // the face colour of the look in use
  const bool passed = look == AnovaLook::kPassed;
  PassFailLbl->setText(passed ? "Passed" : "Failed");
  // Its own style sheet keeps the application's style from painting over the verdict.
  ANOVAPanel->setStyleSheet(
      QString("#ANOVAPanel { background-color: %1; } QLabel { color: white; }")
          .arg(passed ? "#008000" : "#ff0000"));
}

void TForm1::ShowProgress() {
  const auto show = [](QProgressBar* bar, QLabel* caption, const BarState& state) {
    // A bar of no steps is empty; Qt would show it busy.
    bar->setMaximum(std::max(state.maximum, 1));
    // The maximum has to be set first, because QProgressBar ignores a value outside its range: 30
    // would be dropped while the maximum was still 10.
    bar->setValue(state.value);
    caption->setText(Text(state.caption));
  };
  show(TestsPB, TestsLbl, presenter_.TestsBar());
  show(BuildPB, BuildLbl, presenter_.BuildBar());
  TimeLbl->setText(Text(presenter_.TimeText()));
  TimeLbl->adjustSize();
}

// The grid shows the rows as they stand, with the current row selected and in view.
void TForm1::ShowTable() {
  updatingControls_ = true;
  // The model has to learn the new row count before a row is selected; until then index() gives an
  // invalid index for a row just added.
  model_->Refresh();
  const int row = presenter_.CurrentRow();
  // A negative row means there is no current one, and neither selection nor scroll position is
  // touched.
  if (row >= 0) {
    JvDBGrid1->selectRow(row);
    JvDBGrid1->scrollTo(model_->index(row, 0));
  }
  updatingControls_ = false;
}

// The line is built as the stopped text, the verdicts joined by "; ", then the rest. Each piece is
// escaped by itself, so that a text like a<b is shown literally while the colour spans around the
// verdicts still work.
void TForm1::ShowNotes() {
  const NotesLine& notes = presenter_.Notes();
  QStringList sentences;
  for (const NotesLine::Sentence& v : notes.verdicts)
    sentences << QString("<span style=\"color: %1\">%2</span>")
                     .arg(ColourName(OutcomeColour(v.outcome)), Text(v.text).toHtmlEscaped());
  NotesLbl->setText(Text(notes.stopped).toHtmlEscaped() + sentences.join("; ") +
                    Text(notes.rest).toHtmlEscaped());
  NotesLbl->setToolTip(Text(notes.tip));
  NotesLbl->setVisible(!notes.Empty());
  // The notes line below the grid may just have appeared or gone, so the grid is placed again once
  // its visibility is settled.
  PlaceGrid();
}

void TForm1::ShowClosing() {
  WaitPanel->setVisible(presenter_.Waiting());
  PlaceGrid();
  // Raising puts the panel above the grid's other child widgets, which could otherwise cover it.
  if (WaitPanel->isVisible()) WaitPanel->raise();
}

void TForm1::ShowMessage(const std::string& text, const std::string& details) {
  boxes_->Show(Text(text), Text(details));
}

bool TForm1::Confirm(const std::string& text) {
  return boxes_->Confirm(Text(text));
}

void TForm1::ShowError(const std::string& text) {
  boxes_->ShowError(Text(text));
}

void TForm1::PutText(const std::string& text) {
  QApplication::clipboard()->setText(Text(text));
}

// The clipboard and the returned JPEG bytes come from the same image, so the two show the same
// report; what becomes of the bytes is up to the presenter.
std::string TForm1::PutPicture(const std::vector<std::string>& lines) {
  const QImage picture = ReportImage(lines);
  QApplication::clipboard()->setImage(picture);
  return JpegBytes(picture);
}

void TForm1::Close() {
  close();
}

}  // namespace korrimet
