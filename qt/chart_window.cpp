/*
 * Shows the presenter's run as chart tabs, rebuilt from scratch at each redraw. Redraw is reached
 * when the window is shown, when the run has finished, or through a timer that gathers changes
 * during a run. Each tab keeps a function that makes its chart, not just the chart, so that Save
 * can build a separate one. The presenter is held by reference and must outlive the window.
 */
#include "qt/chart_window.h"

#include <QChartView>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "charts/chart_file.h"
#include "charts/run_charts.h"
#include "files/file_output.h"
#include "qt/message_boxes.h"

namespace korrimet {
namespace {

constexpr int kRedrawMs = 250;  // at most four redraws a second

}  // namespace

ChartWindow::ChartWindow(const WindowPresenter& presenter, QWidget* parent)
    : QWidget(parent, Qt::Window), presenter_(presenter) {
  setObjectName("ChartWindow");
  setWindowTitle("Korrimet Charts");
  resize(820, 560);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("ChartTabs");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabs_);
  redraw_.setSingleShot(true);
  redraw_.setInterval(kRedrawMs);
  connect(&redraw_, &QTimer::timeout, this, [this] { Redraw(); });
}

void ChartWindow::ShowBeside(const QRect& mainFrame) {
  // A window already on screen stays where the user put it; only a hidden one is placed.
  if (!isVisible()) {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect place = PlaceBeside(mainFrame, frameGeometry().size(), shown->availableGeometry());
    // resize counts without the frame, while PlaceBeside works with it, so the window shrinks by
    // the difference: a frame cut from 840 to 800 wide takes 40 off the inside.
    resize(size() - (frameGeometry().size() - place.size()));
    move(place.topLeft());  // of the frame
  }
  show();
  raise();
}

void ChartWindow::Changed() {
  if (presenter_.Finished()) {
    redraw_.stop();
    Redraw();
  } else if (!redraw_.isActive()) {
    // A running timer is not restarted. Restarting it at each change would put the redraw off for
    // as long as readings came faster than the interval.
    redraw_.start();
  }
}

// On a screen 1920 wide, with a size 820 wide and a main frame 800 wide: a frame at x 100 ends at
// 899, so the window goes to 908. At 1000 the right side is too narrow, so it goes to 1000 - 8 -
// 820 = 172. At 500 neither side fits, and it covers the frame from 500. Bounding the size first
// keeps each clamp's lower limit from passing its upper one.
QRect PlaceBeside(const QRect& mainFrame, QSize size, const QRect& available) {
  size = size.boundedTo(available.size());
  constexpr int kGap = 8;
  int x = mainFrame.right() + 1 + kGap;
  if (x + size.width() - 1 > available.right()) x = mainFrame.left() - kGap - size.width();
  if (x < available.left()) x = mainFrame.left();
  x = std::clamp(x, available.left(), available.right() + 1 - size.width());
  const int y =
      std::clamp(mainFrame.top(), available.top(), available.bottom() + 1 - size.height());
  return {QPoint(x, y), size};
}

void ChartWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Redraw does nothing while the window is hidden, so changes from that time are caught up here.
  Redraw();
}

void ChartWindow::AddTab(const QString& title, const MakeChart& make) {
  // The view takes ownership of the released chart, and deleting the tab's page deletes both.
  auto* view = new QChartView(make().release(), tabs_);
  view->setRenderHint(QPainter::Antialiasing);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // make is captured by value because the menu outlasts this call.
  connect(view, &QWidget::customContextMenuRequested, this, [this, view, make](const QPoint& at) {
    QMenu menu(view);
    menu.addAction("Save as PNG or SVG...", [this, view, make] { Save(make, view->size()); });
    menu.exec(view->mapToGlobal(at));
  });
  tabs_->addTab(view, title);
}

void ChartWindow::Redraw() {
  if (!isVisible()) return;  // drawn when shown
  const int current = tabs_->currentIndex();
  while (tabs_->count() > 0) delete tabs_->widget(0);
  const RunResult& run = presenter_.Result();
  const bool readings = std::any_of(run.builds.begin(), run.builds.end(),
                                    [](const BuildResult& b) { return !b.runs.empty(); });
  if (!readings) {
    auto* none = new QLabel("No readings yet", tabs_);
    none->setAlignment(Qt::AlignCenter);
    tabs_->addTab(none, "Readings");
    return;
  }
  const QLocale locale = QLocale::system();
  // The function asks for the result when it is called, so a chart saved during a run can hold
  // newer readings than the one shown.
  AddTab("Readings", [this, locale] { return ReadingsChart(presenter_.Result(), locale); });
  if (presenter_.Finished()) {
    AddTab("Spread", [this, locale] { return DistributionChart(presenter_.Result(), locale); });
    AddTab("Speedup", [this, locale] {
      const RunResult& run = presenter_.Result();
      return SpeedupChart(run, run.settings.confidence, run.settings.allPairs, locale);
    });
  }
  // The index is -1 before the first tab exists, which becomes the first tab.
  tabs_->setCurrentIndex(std::max(current, 0));
}

void ChartWindow::Save(const MakeChart& make, QSize size) {
  const QString name =
      QFileDialog::getSaveFileName(this, "Save Chart", "chart.png", "Pictures (*.png *.svg)");
  if (name.isEmpty()) return;
  const auto format = ChartFormatOf(name.toStdString());
  try {
    // Thrown inside the try so that a wrong extension ends in the same message box as a failed
    // write.
    if (!format) throw std::runtime_error("A chart is saved as .png or .svg");
    const std::unique_ptr<QChart> chart = make();
    WriteFile(name.toStdString(), ChartBytes({chart.get()}, size, *format));
  } catch (const std::exception& e) {
    QMessageBox::critical(this, kApplicationTitle, QString::fromStdString(e.what()));
  }
}

}  // namespace korrimet
