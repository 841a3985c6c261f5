#pragma once

// The charts of the run in a window of their own beside the main one. During a run it shows
// the readings by round, redrawn at most a few times a second however fast they come; after
// the run, the three charts as tabs. A right click saves the chart shown as PNG or SVG.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "run/run_result.h"

class QChart;
class QTabWidget;

namespace korrimet {

class ChartWindow : public QWidget {
 public:
  explicit ChartWindow(QWidget* parent = nullptr);

  // A new run: its settings, nothing measured yet.
  void Begin(const RunSettings& settings);
  // Build build finished its run of test test; result is the worker's, read now.
  void Add(const RunResult& result, int build, int test);
  // The run has ended: the three charts of it.
  void Finish(const RunResult& result);

  const RunResult& Shown() const { return run_; }
  QTabWidget* tabs;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  using MakeChart = std::function<std::unique_ptr<QChart>()>;
  void Redraw();
  void AddTab(const QString& title, const MakeChart& make);
  // Saves a chart made afresh, at size: the one shown belongs to its view.
  void Save(const MakeChart& make, QSize size);

  RunResult run_;  // what the charts show: the window's own copy
  bool finished_ = false;
  QTimer redraw_;
};

}  // namespace korrimet
