/*
 * Keeps the list of engines to test in the list widget itself: each item's text is one engine
 * path, and row 0 is the base engine. Engines and SetEngines convert between those items and a
 * vector of strings, so no second copy has to be kept in step. The user changes the list through
 * the file chooser, the Del key and the pop-up menu. Adding and deleting both end in
 * UpdateAddButton, which holds the Add button to the MaxEngines limit.
 */
#include "app/add_engines_dlg.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>

#include "app/visual_style.h"

namespace korrimet {
namespace {

// Offers folders and the files that may be executed; Linux executables have no extension.
class ExecutableFilter : public QSortFilterProxyModel {
 protected:
  // Folders must pass, or the user could not walk into them. With a source model of another type
  // there is no file to ask about, so the row is kept.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return info.isDir() || info.isExecutable();
  }
};

}  // namespace

TAddEnginesDlg::TAddEnginesDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("AddEnginesDlg");
  setWindowTitle("Select Engines for Testing");
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(772, 230);
  setFont(WindowFont(8));

  EnginesLstBx = new QListWidget(this);
  EnginesLstBx->setObjectName("EnginesLstBx");
  EnginesLstBx->setGeometry(8, 8, 756, 184);
  EnginesLstBx->setFont(WindowFont(10));
  EnginesLstBx->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // This policy makes the list emit customContextMenuRequested, on which the pop-up menu below
  // depends.
  EnginesLstBx->setContextMenuPolicy(Qt::CustomContextMenu);
  // Two filters are needed: key events go to the list itself, mouse events to its viewport.
  EnginesLstBx->installEventFilter(this);
  EnginesLstBx->viewport()->installEventFilter(this);

  AddEnginesBtn = new QPushButton("Add Engines", this);
  AddEnginesBtn->setObjectName("AddEnginesBtn");
  AddEnginesBtn->setGeometry(8, 199, 75, 25);
  CloseBtn = new QPushButton("Close", this);
  CloseBtn->setObjectName("CloseBtn");
  CloseBtn->setGeometry(104, 199, 75, 25);

  menu_ = new QMenu(this);
  Deleteengine1 = menu_->addAction("Delete engine (Del)");
  Setascontrolbaseengine1 = menu_->addAction("Set as control (base engine)");

  // AddEnginesBtnClick reaches the chooser through this member, so another function assigned here
  // supplies the paths without the dialog.
  chooseFiles = [this] { return ChooseExecutables(); };
  connect(AddEnginesBtn, &QPushButton::clicked, this, [this] { AddEnginesBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(Deleteengine1, &QAction::triggered, this, [this] { Deleteengine1Click(); });
  connect(Setascontrolbaseengine1, &QAction::triggered, this,
          [this] { Setascontrolbaseengine1Click(); });
  // A scroll area reports this position in viewport coordinates, hence the mapping through the
  // viewport and not the list.
  connect(EnginesLstBx, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(EnginesLstBx->viewport()->mapToGlobal(at)); });
}

std::vector<std::string> TAddEnginesDlg::Engines() const {
  std::vector<std::string> engines;
  for (int i = 0; i < EnginesLstBx->count(); ++i)
    engines.push_back(EnginesLstBx->item(i)->text().toStdString());
  return engines;
}

// The Add button is not updated here; showEvent does it when the dialog opens.
void TAddEnginesDlg::SetEngines(const std::vector<std::string>& engines) {
  EnginesLstBx->clear();
  for (const auto& engine : engines) EnginesLstBx->addItem(QString::fromStdString(engine));
}

void TAddEnginesDlg::showEvent(QShowEvent* event) {
  UpdateAddButton();
  // Centres on the work area, which leaves out task bars. With a work area of 1920 by 1040 at the
  // origin, the centres are (959, 519) and (385, 114), so the dialog goes to (574, 405).
  if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

bool TAddEnginesDlg::eventFilter(QObject* watched, QEvent* event) {
  // The pop-up menu acts on the selection and the focused entry as they were: a right
  // click must not move them.
  if (watched == EnginesLstBx->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
       event->type() == QEvent::MouseButtonDblClick) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
    return true;
  if (watched == EnginesLstBx && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    Deleteengine1Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

QStringList TAddEnginesDlg::ChooseExecutables() {
  QFileDialog chooser(this);
  chooser.setFileMode(QFileDialog::ExistingFiles);
  chooser.setNameFilter("Executable Files (*)");
  // Must come before setProxyModel: a proxy works only in Qt's own dialog and is ignored by the
  // native one.
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  chooser.setOption(QFileDialog::ReadOnly);
  // The chooser becomes the parent of the filter and deletes it when this method returns.
  chooser.setProxyModel(new ExecutableFilter);
  chooser.resize(450, 500);
  return chooser.exec() == QDialog::Accepted ? chooser.selectedFiles() : QStringList();
}

void TAddEnginesDlg::AddEnginesBtnClick() {
  AddFiles(chooseFiles());
}

// Paths beyond the limit are dropped: with room for two and five chosen, the first two are added.
// A path already listed is added again.
void TAddEnginesDlg::AddFiles(const QStringList& files) {
  for (const QString& file : files) {
    if (EnginesLstBx->count() >= MaxEngines) break;
    EnginesLstBx->addItem(QFileInfo(file).absoluteFilePath());
  }
  UpdateAddButton();
}

// Runs from the last row up, so that a removal shifts only rows already visited. takeItem gives
// the item to the caller, hence the delete.
void TAddEnginesDlg::Deleteengine1Click() {
  for (int i = EnginesLstBx->count() - 1; i >= 0; --i)
    if (EnginesLstBx->item(i)->isSelected()) delete EnginesLstBx->takeItem(i);
  UpdateAddButton();
}

// Works on the focused row, not the selection: -1 means no focus, and row 0 is the base already.
// Only the texts change places, so with A, B, C and the focus on C the list becomes C, B, A.
void TAddEnginesDlg::Setascontrolbaseengine1Click() {
  const int focused = EnginesLstBx->currentRow();
  if (focused <= 0) return;
  const QString first = EnginesLstBx->item(0)->text();
  EnginesLstBx->item(0)->setText(EnginesLstBx->item(focused)->text());
  EnginesLstBx->item(focused)->setText(first);
}

void TAddEnginesDlg::UpdateAddButton() {
  AddEnginesBtn->setEnabled(EnginesLstBx->count() < MaxEngines);
}

}  // namespace korrimet
