#pragma once

// The window opened offscreen on a settings file of a test folder of its own, with message
// boxes that record what they were asked and the fake engine through the real shell.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qt/main_window.h"
#include "support/still_facts.h"
#include "support/temp_dir.h"

namespace korrimet::test {

struct ScriptedBoxes : MessageBoxes {
  void Show(const QString& text, const QString& details = {}) override {
    shown.push_back(text.toStdString());
    this->details = details.toStdString();
  }
  bool Confirm(const QString& text) override {
    asked.push_back(text.toStdString());
    return answer;
  }
  void ShowError(const QString& text) override { errors.push_back(text.toStdString()); }
  std::vector<std::string> shown, asked, errors;
  std::string details;  // of the last plain box
  bool answer = true;
};

class WindowTest : public testing::Test {
 protected:
  void Open(const std::string& options = "") {
    if (!options.empty()) std::ofstream(settings) << "[Options]\n" << options;
    qputenv("XDG_STATE_HOME", dir.File("state").c_str());  // each test's runs its own
    engines = new TAddEnginesDlg;
    window = std::make_unique<TForm1>(
        *engines, WindowServices{settings, &boxes, std::make_unique<test::StillFacts>()});
    engines->setParent(window.get(), engines->windowFlags());
    window->show();
  }
  // Carries out events until pred holds or ten seconds pass.
  bool WaitFor(const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred() && std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return pred();
  }
  bool RunToEnd() {
    return WaitFor([&] { return window->Presenter().Finished(); });
  }
  template <typename W = QWidget>
  W* Find(const char* name) {
    return window->findChild<W*>(name);
  }
  void Release(QPushButton* button, Qt::MouseButton which, Qt::KeyboardModifiers modifiers) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                        button->mapToGlobal(QPointF(5, 5)), which, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(button, &release);
  }
  QTableView* Grid() { return Find<QTableView>("JvDBGrid1"); }
  std::string Cell(int row, int column) {
    return Grid()->model()->index(row, column).data().toString().toStdString();
  }

  TempDir dir;
  std::string settings = dir.File("korrimet.ini");
  test::CurrentDir inDir{dir.Path()};  // the CSV and the picture go there
  ScriptedBoxes boxes;
  TAddEnginesDlg* engines = nullptr;
  std::unique_ptr<TForm1> window;
};

}  // namespace korrimet::test
