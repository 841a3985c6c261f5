/*
 * Builds the main window at fixed pixel positions and ties its controls to the presenter. The
 * constructor makes the panels, the grid and the bottom row, then the tab order, which needs them
 * to exist. The user's edits go straight to presenter_, while updatingControls_ holds back signals
 * that the code itself causes. The presenter is started when the window is first shown. On a
 * resize the bottom controls move with the lower edge and PlaceGrid gives the remaining room to
 * the grid.
 */
#include "qt/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "machine/version_info.h"
#include "qt/centred_check_delegate.h"
#include "qt/chart_window.h"
#include "qt/measurement_dialog.h"
#include "qt/qt_text.h"
#include "qt/results_model.h"
#include "qt/visual_style.h"
#include "window/grid_columns.h"

namespace korrimet {
namespace {

// The size the fixed positions were laid out for. It is also the smallest size allowed, and
// resizeEvent and PlaceGrid measure growth from it.
constexpr int kClientWidth = 829;
constexpr int kClientHeight = 407;
constexpr int kNotesHeight = 17;

QLabel* Label(const QString& text, QWidget* parent, int x, int y, const char* name) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// The object name matters to the code: SetFocusOrder and resizeEvent find some widgets by it with
// findChild, which returns null for a name that has changed.
template <typename W>
W* Place(W* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(name);
  widget->setGeometry(x, y, w, h);
  return widget;
}

// The tests per build are typed in three characters at most, as the window has always taken
// them; the value in force is shown whole, 1000 as well, where a length limit on the edit
// would cut it to "100".
class TestsSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& text, int& pos) const override {
    // With 1000 in force the text "1000" passes, as it equals the value's own text, while a typed
    // 1234 is refused at its fourth character.
    if (text.size() > kTypedDigits && text != textFromValue(value())) return QValidator::Invalid;
    return QSpinBox::validate(text, pos);
  }

 private:
  static constexpr int kTypedDigits = 3;
};

// A caption drawn over the middle of a progress bar.
QLabel* BarCaption(QProgressBar* bar, const char* name) {
  // A child of the bar, so it moves with it. It has no size of its own yet: FormShow stretches it
  // over the bar.
  auto* label = new QLabel(bar);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setStyleSheet("background: transparent;");
  return label;
}

}  // namespace

// Only facts is moved out of services, so services.boxes can still be read in the body.
TForm1::TForm1(TAddEnginesDlg& engines, WindowServices services)
    : engines_(engines),
      handOff_(this),
      presenter_(*this, handOff_,
                 {services.settingsPath, std::move(services.facts),
                  GetFileVersion(OwnExecutablePath()), nullptr, ""}) {
  setObjectName("Form1");
  setWindowTitle("Korrimet Version - ");
  setFont(WindowFont(8));
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kClientWidth, kClientHeight);
  // Boxes passed in stay the caller's and must outlive their use here; without them the window
  // makes and owns its own. boxes_ points to whichever is used.
  if (!services.boxes) dialogBoxes_ = std::make_unique<DialogMessageBoxes>(this);
  boxes_ = services.boxes ? services.boxes : dialogBoxes_.get();

  CreateSettingsPanel();
  CreateResultsPanel();
  CreateGrid();
  CreateBottomRow();
  CreateExtras();
  SetFocusOrder();
  // Each start leads to one Show, of whatever pending_ holds when the timer fires rather than when
  // it was started.
  coalesce_.setSingleShot(true);
  connect(&coalesce_, &QTimer::timeout, this, [this] { Show(pending_); });
  sinceShown_.start();
  ShowAnova();
}

TForm1::~TForm1() = default;

void TForm1::CreateSettingsPanel() {
  Panel1 = Place(new QFrame(this), "Panel1", 16, 8, 607, 97);
  Panel1->setFrameShape(QFrame::StyledPanel);
  Label("Command Line:", Panel1, 5, 12, "CommandLineStatTxt");
  const RunSettings defaults;
  CommandLineEdt = Place(new QLineEdit(QString::fromStdString(defaults.commandLine), Panel1),
                         "CommandLineEdt", 88, 8, 222, 21);
  Label("Performance Token:", Panel1, 323, 12, "PerformanceTokenStatTxt");
  PerformanceTokenEdt = Place(new QLineEdit(QString::fromStdString(defaults.perfToken), Panel1),
                              "PerformanceTokenEdt", 430, 8, 121, 21);
  Label("Signature Token:", Panel1, 338, 39, "SignatureTokenStatTxt");
  SignatureTokenEdt = Place(new QLineEdit(QString::fromStdString(defaults.sigToken), Panel1),
                            "SignatureTokenEdt", 430, 35, 121, 21);
  Label("Tests Per Build:", Panel1, 5, 67, "TestsPerBuildStatTxt");
  TestsPerBuildSpinEdt = Place(new TestsSpinBox(Panel1), "TestsPerBuildSpinEdt", 87, 62, 57, 22);
  // The range goes in before the value: a QSpinBox starts with 0 to 99 and would cut a larger
  // default to 99.
  TestsPerBuildSpinEdt->setRange(RunSettings::kMinTests, RunSettings::kMaxTests);
  TestsPerBuildSpinEdt->setValue(defaults.tests);
  UpdateEnginesBtn = Place(new QPushButton("Update Engines To Test List", Panel1),
                           "UpdateEnginesBtn", 160, 60, 150, 25);
  WarmupCPUCb = Place(new QCheckBox("Warmup CPU", Panel1), "WarmupCPUCb", 352, 65, 87, 17);
  WarmupCPUCb->setChecked(defaults.warmup);
  VerifySigCb =
      Place(new QCheckBox("Verify Signature Consistency", Panel1), "VerifySigCb", 445, 65, 160, 17);
  VerifySigCb->setToolTip("Do not use for non-deterministic tests");
  connect(UpdateEnginesBtn, &QPushButton::clicked, this, [this] { UpdateEnginesBtnClick(); });
  // The presenter holds what the controls show; the user's edits go to it at once.
  const auto edited = [this](auto apply) {
    // A value the code puts into a control while updatingControls_ is set must not come back to
    // the presenter as an edit. The signals are connected after the first values are set, so those
    // are not reported either.
    return [this, apply](auto value) {
      if (!updatingControls_) apply(value);
    };
  };
  connect(CommandLineEdt, &QLineEdit::textChanged, this,
          edited([this](const QString& t) { presenter_.SetCommandLine(t.toStdString()); }));
  connect(PerformanceTokenEdt, &QLineEdit::textChanged, this,
          edited([this](const QString& t) { presenter_.SetPerformanceToken(t.toStdString()); }));
  connect(SignatureTokenEdt, &QLineEdit::textChanged, this,
          edited([this](const QString& t) { presenter_.SetSignatureToken(t.toStdString()); }));
  connect(TestsPerBuildSpinEdt, &QSpinBox::valueChanged, this,
          edited([this](int n) { presenter_.SetTestsPerBuild(n); }));
  connect(WarmupCPUCb, &QCheckBox::toggled, this,
          edited([this](bool on) { presenter_.SetWarmup(on); }));
  connect(VerifySigCb, &QCheckBox::toggled, this,
          edited([this](bool on) { presenter_.SetVerify(on); }));
}

void TForm1::CreateResultsPanel() {
  ResultsPanel = Place(new QFrame(this), "ResultsPanel", 623, 8, 186, 97);
  ResultsPanel->setFrameShape(QFrame::StyledPanel);
  auto* ConfidenceRG =
      Place(new QGroupBox("Confidence", ResultsPanel), "ConfidenceRG", 5, 2, 80, 91);
  confidenceButtons_ = new QButtonGroup(this);
  const char* choices[] = {"99.5%", "99%", "95%"};
  // The index is also the button's id and what ConfidenceRGClick receives: 0 for 99.5%, 1 for 99%,
  // 2 for 95%. The tops fall at 20, 42 and 64.
  for (int i = 0; i < 3; ++i) {
    auto* choice = new QRadioButton(choices[i], ConfidenceRG);
    choice->setGeometry(8, 20 + i * 22, 68, 18);
    choice->setObjectName(QString("ConfidenceRG%1").arg(i));
    confidenceButtons_->addButton(choice, i);
  }
  // Checking a button in code does not emit idClicked, so this does not reach ConfidenceRGClick.
  confidenceButtons_->button(1)->setChecked(true);
  connect(confidenceButtons_, &QButtonGroup::idClicked, this,
          [this](int index) { ConfidenceRGClick(index); });
  Label("Speedup Results", ResultsPanel, 91, 8, "ResultStatTxt");
  CopyTextBtn = Place(new QPushButton("Copy as Text", ResultsPanel), "CopyTextBtn", 92, 31, 83, 25);
  CopyImageBtn =
      Place(new QPushButton("Copy as Image", ResultsPanel), "CopyImageBtn", 92, 62, 83, 25);
  for (QPushButton* button : {CopyTextBtn, CopyImageBtn}) {
    button->setEnabled(false);
    button->installEventFilter(this);
  }
}

void TForm1::CreateGrid() {
  // The view does not take over its model or its delegate, so each gets a parent that deletes it.
  model_ = new ResultsModel(presenter_, this);
  JvDBGrid1 = Place(new QTableView(this), "JvDBGrid1", 5, 110, 819, 257);
  JvDBGrid1->setModel(model_);
  JvDBGrid1->setItemDelegateForColumn(FailedSigField, new CentredCheckDelegate(JvDBGrid1));
  JvDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  JvDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  JvDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  JvDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  JvDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  JvDBGrid1->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  JvDBGrid1->verticalHeader()->setMinimumSectionSize(kGridRowHeight);
  JvDBGrid1->verticalHeader()->setFixedWidth(kIndicatorWidth);
  JvDBGrid1->horizontalHeader()->setFixedHeight(kGridRowHeight);
  // Only the sort column's title is bold, never every title of a selected row.
  JvDBGrid1->horizontalHeader()->setHighlightSections(false);
  JvDBGrid1->horizontalHeader()->setSectionsClickable(true);
  JvDBGrid1->horizontalHeader()->setSectionsMovable(false);
  connect(JvDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { JvDBGrid1TitleClick(column); });
  // Must follow setModel, which creates the selection model. When no row is current the index is
  // invalid and its row is -1, so SelectRow may receive that.
  connect(JvDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& row) {
            if (!updatingControls_) presenter_.SelectRow(row.row());
          });
}

void TForm1::CreateBottomRow() {
  TestBtn = Place(new QPushButton("Begin Tests", this), "TestBtn", 8, 374, 75, 25);
  connect(TestBtn, &QPushButton::clicked, this, [this] { TestBtnClick(); });
  Place(new QLabel("The Korrimet team", this), "MyNameStatTxt", 97, 382, 108, 17);
  Place(new QLabel("korrimet.dev", this), "MyEmailStatTxt", 211, 382, 90, 17);
  TestsPB = Place(new QProgressBar(this), "TestsPB", 313, 386, 200, 17);
  BuildPB = Place(new QProgressBar(this), "BuildPB", 516, 386, 200, 17);
  for (QProgressBar* bar : {TestsPB, BuildPB}) {
    bar->setTextVisible(false);
    bar->setValue(0);
  }
  TestsLbl = BarCaption(TestsPB, "TestsLbl");
  BuildLbl = BarCaption(BuildPB, "BuildLbl");
  Label("Elapsed Time:", this, 450, 373, "ElapsedTimeStatTxt");
  TimeLbl = Label("0.0", this, 523, 373, "TimeLbl");  // clear of "Elapsed Time:" in this font
  // The label was sized for "0.0"; longer times would be cut off without this.
  TimeLbl->setMinimumWidth(120);
  ANOVAPanel = Place(new QFrame(this), "ANOVAPanel", 722, 371, 57, 33);
  ANOVAPanel->setFrameShape(QFrame::Panel);
  ANOVAPanel->setFrameShadow(QFrame::Raised);
  ANOVAPanel->setAutoFillBackground(true);
  QFont bold = font();
  bold.setBold(true);
  ANOVAPanel->setFont(bold);
  ANOVACaption = Place(new QLabel("ANOVA", ANOVAPanel), "ANOVACaption", 1, 1, 55, 31);
  ANOVALbl = Place(new QLabel("ANOVA", ANOVAPanel), "ANOVALbl", 1, 3, 55, 13);
  PassFailLbl = Place(new QLabel("Passed", ANOVAPanel), "PassFailLbl", 1, 15, 55, 13);
  for (QLabel* label : {ANOVACaption, ANOVALbl, PassFailLbl}) {
    label->setAlignment(Qt::AlignCenter);
    label->setFont(bold);  // set on each: a style sheet keeps children from the panel's font
  }
}

void TForm1::SetFocusOrder() {
  QWidget* order[] = {PerformanceTokenEdt,
                      CommandLineEdt,
                      SignatureTokenEdt,
                      VerifySigCb,
                      TestsPerBuildSpinEdt,
                      WarmupCPUCb,
                      UpdateEnginesBtn,
                      TestBtn,
                      JvDBGrid1,
                      CopyTextBtn,
                      CopyImageBtn,
                      findChild<QWidget*>("ConfidenceRG")};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!JvDBGrid1) return;
  // Controls along the bottom keep their distance from the bottom edge; the grid grows.
  const int dy = height() - kClientHeight;
  for (QWidget* w : {static_cast<QWidget*>(TestBtn), findChild<QWidget*>("MyNameStatTxt"),
                     findChild<QWidget*>("MyEmailStatTxt"), static_cast<QWidget*>(TestsPB),
                     static_cast<QWidget*>(BuildPB), findChild<QWidget*>("ElapsedTimeStatTxt"),
                     static_cast<QWidget*>(TimeLbl), static_cast<QWidget*>(ANOVAPanel),
                     static_cast<QWidget*>(MoreBtn)}) {
    // The first pass stores the top each control was built with, and every move starts from it, so
    // moves do not add up. TestBtn is built at 374: at a height of 507 dy is 100 and it goes to
    // 474, and back at 407 it returns to 374.
    if (!w->property("designTop").isValid()) w->setProperty("designTop", w->y());
    w->move(w->x(), w->property("designTop").toInt() + dy);
  }
  PlaceGrid();
}

// The grid keeps its distance from all four edges; the notes line, when shown, takes a row of
// its own below it, so that no row of the grid lies under it.
void TForm1::PlaceGrid() {
  // isHidden tells whether the label itself was hidden, so it can be relied on even before the
  // window is on screen, when isVisible would be false.
  const int notes = NotesLbl->isHidden() ? 0 : kNotesHeight;
  // At 829 x 407 this is the 819 x 257 the grid is built with; at 1000 x 600 it is 990 x 450.
  const QRect area(5, 110, width() - (kClientWidth - 819), height() - (kClientHeight - 257));
  JvDBGrid1->setGeometry(area.adjusted(0, 0, 0, -notes));
  // QRect::bottom() is the last row inside, hence the + 1. At the built size with notes shown,
  // area ends at 366, the grid takes rows 110 to 349 and the notes 350 to 366; without notes the
  // label's height is 0.
  NotesLbl->setGeometry(area.left(), area.bottom() + 1 - notes, area.width(), notes);
  // The grid's own offset is not added, so this centres the panel only as a child of the grid.
  WaitPanel->move((JvDBGrid1->width() - WaitPanel->width()) / 2,
                  (JvDBGrid1->height() - WaitPanel->height()) / 2);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can be shown again after being hidden, but the start-up steps must run once.
  if (!shown_) {
    shown_ = true;
    FormShow();
    // The question about an interrupted run waits until the window itself can be seen.
    QTimer::singleShot(0, this, [this] { presenter_.OfferInterrupted(); });
  }
}

void TForm1::FormShow() {
  for (int c = 0; c < FieldCount; ++c) JvDBGrid1->setColumnWidth(c, kColumnWidths[c]);
  // Once is enough here, as resizeEvent moves the bars without resizing them.
  TestsLbl->setGeometry(TestsPB->rect());
  BuildLbl->setGeometry(BuildPB->rect());
  presenter_.Start();
  setWindowTitle(Text(presenter_.Caption()));
}

}  // namespace korrimet
