/*
 * A modal dialog that edits an ordered list of executables. The entries live in list_; adding,
 * deleting and choosing the control change it first, and ShowList then copies its labels into the
 * list box and updates the Add button. The list box supplies just the selected rows and the
 * current row, so a change to list_ must be followed by ShowList to be seen.
 */
#include "qt/add_engines_dlg.h"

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

#include "qt/visual_style.h"

namespace korrimet {
namespace {

// Offers folders and the files that may be executed; Linux executables have no extension.
class ExecutableFilter : public QSortFilterProxyModel {
 protected:
  // Folders pass so that the user can walk into them. Under a source model that is not a
  // QFileSystemModel there is no file information to judge by, so the row is kept.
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
  EnginesLstBx->setContextMenuPolicy(Qt::CustomContextMenu);
  // Both objects are watched because key events reach the list box itself, while mouse events
  // reach its viewport.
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

  // The chooser is a replaceable function, so AddEnginesBtnClick can get its files from something
  // other than a dialog.
  chooseFiles = [this] { return ChooseExecutables(); };
  connect(AddEnginesBtn, &QPushButton::clicked, this, [this] { AddEnginesBtnClick(); });
  // Edits are already in list_ by the time Close is clicked, so accepting has nothing left to
  // apply.
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(Deleteengine1, &QAction::triggered, this, [this] { Deleteengine1Click(); });
  connect(Setascontrolbaseengine1, &QAction::triggered, this,
          [this] { Setascontrolbaseengine1Click(); });
  connect(EnginesLstBx, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menu_->popup(EnginesLstBx->viewport()->mapToGlobal(at)); });
}

std::vector<std::string> TAddEnginesDlg::Engines() const {
  return list_.Engines();
}

void TAddEnginesDlg::SetEngines(const std::vector<std::string>& engines) {
  list_ = EngineList(engines, MaxEngines);
  ShowList();
}

// The list box shows the list in place, so that the selection and the focus stay put.
void TAddEnginesDlg::ShowList() {
  const std::vector<std::string> labels = list_.Labels();
  // Surplus rows go from the end, and takeItem gives up ownership, hence the delete. Going from
  // four labels to three removes the last item and rewrites the text of the other three.
  while (EnginesLstBx->count() > static_cast<int>(labels.size()))
    delete EnginesLstBx->takeItem(EnginesLstBx->count() - 1);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const QString text = QString::fromStdString(labels[i]);
    if (static_cast<int>(i) < EnginesLstBx->count())
      EnginesLstBx->item(static_cast<int>(i))->setText(text);
    else
      EnginesLstBx->addItem(text);
  }
  AddEnginesBtn->setEnabled(list_.CanAdd());
}

void TAddEnginesDlg::showEvent(QShowEvent* event) {
  // MaxEngines is public and may have changed since list_ was built, so the list is rebuilt with
  // the present limit each time the dialog is shown.
  list_ = EngineList(list_.Engines(), MaxEngines);
  ShowList();
  // move takes the top-left corner, so the dialog's own centre, (385, 114) at its fixed size, is
  // subtracted from the screen's.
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
    // Deletion happens on the key's release, and returning true keeps the list box from handling
    // that event too.
    Deleteengine1Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

QStringList TAddEnginesDlg::ChooseExecutables() {
  QFileDialog chooser(this);
  chooser.setFileMode(QFileDialog::ExistingFiles);
  chooser.setNameFilter("Executable Files (*)");
  // A proxy model works only in Qt's own dialog, so ExecutableFilter would have no effect in a
  // native one.
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  chooser.setOption(QFileDialog::ReadOnly);
  chooser.setProxyModel(new ExecutableFilter);
  chooser.resize(kChooserWidth, kChooserHeight);
  return chooser.exec() == QDialog::Accepted ? chooser.selectedFiles() : QStringList();
}

void TAddEnginesDlg::AddEnginesBtnClick() {
  AddFiles(chooseFiles());
}

// Paths are made absolute before they are stored, so they do not depend on a later working
// directory.
void TAddEnginesDlg::AddFiles(const QStringList& files) {
  std::vector<std::string> paths;
  for (const QString& file : files)
    paths.push_back(QFileInfo(file).absoluteFilePath().toStdString());
  list_.Add(paths);
  ShowList();
}

void TAddEnginesDlg::Deleteengine1Click() {
  // Row numbers are collected in full before anything is removed, since removal shifts the rows
  // after it.
  std::vector<int> selected;
  for (int i = 0; i < EnginesLstBx->count(); ++i)
    if (EnginesLstBx->item(i)->isSelected()) selected.push_back(i);
  list_.Delete(selected);
  // Items are reused in place, so a selection left alone would pass to other engines: after B is
  // deleted from A, B, C, the second row shows C and would still be selected.
  EnginesLstBx->clearSelection();
  ShowList();
}

void TAddEnginesDlg::Setascontrolbaseengine1Click() {
  // The control is the row with the focus, not the selection, which may span several rows;
  // currentRow is -1 when there is none.
  list_.SetAsControl(EnginesLstBx->currentRow());
  ShowList();
}

}  // namespace korrimet
