#pragma once

// The charts of the run in a window of their own beside the main one, drawn from the
// presenter's run. During a run it shows the readings by round, redrawn at most a few times
// a second however fast they come; after the run, the three charts as tabs. A right click
// saves the chart shown as PNG or SVG.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "window/window_presenter.h"

class QChart;
class QTabWidget;

namespace korrimet {

class ChartWindow : public QWidget {
 public:
  ChartWindow(const WindowPresenter& presenter, QWidget* parent = nullptr);

  // Shows the window beside the main window's frame, within the screen's available area.
  void ShowBeside(const QRect& mainFrame);
  // The presenter's run changed: redrawn at once when it has ended, a little later while
  // readings come in.
  void Changed();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  using MakeChart = std::function<std::unique_ptr<QChart>()>;
  void Redraw();
  void AddTab(const QString& title, const MakeChart& make);
  // Saves a chart made afresh, at size: the one shown belongs to its view.
  void Save(const MakeChart& make, QSize size);

  const WindowPresenter& presenter_;
  QTabWidget* tabs_;
  QTimer redraw_;
};

// Where a window of size goes beside mainFrame: to its right, else to its left, else over
// it, always within available (and no larger).
QRect PlaceBeside(const QRect& mainFrame, QSize size, const QRect& available);

}  // namespace korrimet
