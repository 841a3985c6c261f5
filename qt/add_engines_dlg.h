#pragma once

// The engine list's dialog, a view of an EngineList: the executables a run tests, the first
// one the control build. It is created once, stays hidden, and is shown modally to change
// the list.
#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "window/engine_list.h"

class QListWidget;
class QMenu;
class QPushButton;
class QAction;

namespace korrimet {

class TAddEnginesDlg : public QDialog {
 public:
  explicit TAddEnginesDlg(QWidget* parent = nullptr);

  int MaxEngines = 11;

  std::vector<std::string> Engines() const;
  void SetEngines(const std::vector<std::string>& engines);

  // The file chooser: the files the user picked, in its order; empty when cancelled.
  std::function<QStringList()> chooseFiles;

  void AddEnginesBtnClick();
  void AddFiles(const QStringList& files);
  void Deleteengine1Click();
  void Setascontrolbaseengine1Click();

  QListWidget* EnginesLstBx;
  QPushButton* AddEnginesBtn;
  QPushButton* CloseBtn;
  QAction* Deleteengine1;
  QAction* Setascontrolbaseengine1;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QStringList ChooseExecutables();
  void ShowList();

  QMenu* menu_;
  EngineList list_;
};

}  // namespace korrimet
