/*
 * Draws the charts from run_, a copy that grows by one measurement with each Add and is replaced
 * by the whole result in Finish. Begin must come first, as it empties the copy and stores the new
 * settings. Each redraw throws all tabs away and builds them again from run_, and a hidden window
 * skips this until it is shown.
 */
#include "app/chart_window.h"

#include <QChartView>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/message_boxes.h"
#include "charts/chart_file.h"
#include "charts/run_charts.h"
#include "report/file_output.h"

namespace korrimet {
namespace {

constexpr int kRedrawMs = 250;  // at most four redraws a second

}  // namespace

ChartWindow::ChartWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("ChartWindow");
  setWindowTitle("Korrimet Charts");
  resize(820, 560);
  tabs = new QTabWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabs);
  redraw_.setSingleShot(true);
  redraw_.setInterval(kRedrawMs);
  connect(&redraw_, &QTimer::timeout, this, [this] { Redraw(); });
}

void ChartWindow::Begin(const RunSettings& settings) {
  run_ = RunResult();
  run_.settings = settings;
  finished_ = false;
  Redraw();
}

// build and test count from 1. Test 1 of a build appends its entry, so builds must first arrive in
// number order: build 2 fills run_.builds[1]. Only the newest run is copied, so every measurement
// has to be passed on once.
void ChartWindow::Add(const RunResult& result, int build, int test) {
  const BuildResult& measured = result.builds[static_cast<std::size_t>(build - 1)];
  if (test == 1) run_.builds.push_back({measured.row, {}});
  BuildResult& mine = run_.builds[static_cast<std::size_t>(build - 1)];
  mine.row = measured.row;
  mine.runs.push_back(measured.runs.back());
  // A running timer is left alone. Restarting it would put the redraw off each time, and readings
  // 100 ms apart would never be drawn.
  if (!redraw_.isActive()) redraw_.start();
}

void ChartWindow::Finish(const RunResult& result) {
  run_ = result;
  finished_ = true;
  // Drops a redraw still waiting from Add, since the full result is drawn at once.
  redraw_.stop();
  Redraw();
}

void ChartWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Redraw();
}

// The view takes ownership of the chart made here. The menu handler keeps its own copy of make, so
// a later save can build another.
void ChartWindow::AddTab(const QString& title, const MakeChart& make) {
  auto* view = new QChartView(make().release(), tabs);
  view->setRenderHint(QPainter::Antialiasing);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this, [this, view, make](const QPoint& at) {
    QMenu menu(view);
    menu.addAction("Save as PNG or SVG...", [this, view, make] { Save(make, view->size()); });
    menu.exec(view->mapToGlobal(at));
  });
  tabs->addTab(view, title);
}

void ChartWindow::Redraw() {
  if (!isVisible()) return;  // drawn when shown
  // Deleting a page also removes its tab, so the chosen index is noted before the loop.
  const int current = tabs->currentIndex();
  while (tabs->count() > 0) delete tabs->widget(0);
  const QLocale locale = QLocale::system();
  AddTab("Readings", [this, locale] { return ReadingsChart(run_, locale); });
  if (finished_ && !run_.builds.empty()) {
    AddTab("Spread", [this, locale] { return DistributionChart(run_, locale); });
    AddTab("Speedup", [this, locale] {
      return SpeedupChart(run_, run_.settings.confidence, run_.settings.allPairs, locale);
    });
  }
  // The index is -1 before the first drawing. One beyond the new tabs, such as 2 when a new run
  // leaves only the readings, is ignored and the first tab stays.
  tabs->setCurrentIndex(std::max(current, 0));
}

void ChartWindow::Save(const MakeChart& make, QSize size) {
  const QString name =
      QFileDialog::getSaveFileName(this, "Save Chart", "chart.png", "Pictures (*.png *.svg)");
  if (name.isEmpty()) return;
  const auto format = ChartFormatOf(name.toStdString());
  try {
    // Thrown inside the try block so that an unknown extension is reported in the same box as a
    // failed write.
    if (!format) throw std::runtime_error("A chart is saved as .png or .svg");
    const std::unique_ptr<QChart> chart = make();
    WriteFile(name.toStdString(), ChartBytes({chart.get()}, size, *format));
  } catch (const std::exception& e) {
    QMessageBox::critical(this, kApplicationTitle, QString::fromStdString(e.what()));
  }
}

}  // namespace korrimet
