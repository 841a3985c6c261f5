#pragma once

// The grid's view of the results table: the nine fields in their display formats, "Avg
// Time/run" as a title, "Failed Sig" as a check box, the bold title of the sort column.
#include <QAbstractTableModel>
#include <map>
#include <vector>

#include "app/results_table.h"
#include "run/run_result.h"
#include "text/format_settings.h"

namespace korrimet {

class ResultsModel : public QAbstractTableModel {
 public:
  ResultsModel(ResultsTable& table, const FormatSettings& format, QObject* parent = nullptr);

  // Call after every change of the table: rows, order or marks.
  void Refresh();
  // The grid row of the table's current row, or -1.
  int CurrentRow() const;
  // Marks the build's "Best" or "Worst" cell when that reading is an outlier among the
  // build's readings; a new run's first reading clears the marks.
  void MarkOutliers(const BuildResult& build);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  ResultsTable& table_;
  const FormatSettings& format_;
  std::vector<const BuildRow*> rows_;
  struct Outliers {
    bool best = false, worst = false;
    QString tests;  // "7, 19"
  };
  std::map<int, Outliers> outliers_;  // by build number
};

}  // namespace korrimet
