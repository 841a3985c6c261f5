#pragma once

// The grid's view of the presenter's rows: the nine fields in their display formats, "Avg
// Time/run" as a title, "Failed Sig" as a check box, outliers in red, the bold title of the
// sort column. It keeps nothing of the rows: every cell is read from the presenter.
#include <QAbstractTableModel>

#include "window/window_presenter.h"

namespace korrimet {

class ResultsModel : public QAbstractTableModel {
 public:
  explicit ResultsModel(const WindowPresenter& presenter, QObject* parent = nullptr);

  // Call after every change of the rows, their order or marks: cells are rewritten in
  // place, and the rows laid out anew only when their number changed.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const WindowPresenter& presenter_;
  int rows_ = 0;  // as the grid last heard
};

}  // namespace korrimet
