/*
 * Serves the results table to a Qt view. Refresh copies the table's row pointers in their active
 * order; cells and row counts come from that copy, while the bold title is read from the table at
 * each request. The pointers lead into the table's own storage, so after rows are added or removed
 * Refresh must run before the view reads again. Outlier marks are kept by build number, so sorting
 * does not move them to another row.
 */
#include "app/results_model.h"

#include <QColor>
#include <QFont>

#include "report/noise_report.h"

namespace korrimet {

ResultsModel::ResultsModel(ResultsTable& table, const FormatSettings& format, QObject* parent)
    : QAbstractTableModel(parent), table_(table), format_(format) {}

void ResultsModel::Refresh() {
  beginResetModel();
  rows_ = table_.Rows();
  endResetModel();
  // The bold title follows the table's last title click, so the titles are announced as changed
  // along with the rows.
  emit headerDataChanged(Qt::Horizontal, 0, FieldCount - 1);
}

// Finds the current row by address, which works because rows_ and Current() both point at the
// table's own rows. A table without a current row gives -1.
int ResultsModel::CurrentRow() const {
  const BuildRow* current = table_.Current();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == current) return static_cast<int>(i);
  return -1;
}

// Replaces the build's earlier marks as a whole, so a build with no outliers left gets an empty
// entry and loses its colour. No signal is sent from here.
void ResultsModel::MarkOutliers(const BuildResult& build) {
  Outliers marks;
  for (int test : OutlierTests(build)) {
    // Test numbers start at 1: test 7 is runs[6].
    const std::int64_t value = build.runs[static_cast<std::size_t>(test - 1)].value;
    marks.best = marks.best || value == build.row.best;
    marks.worst = marks.worst || value == build.row.worst;
    marks.tests += (marks.tests.isEmpty() ? "" : ", ") + QString::number(test);
  }
  outliers_[build.row.no] = marks;
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FieldCount;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const BuildRow& row = *rows_[index.row()];
  const int field = index.column();
  switch (role) {
    case Qt::DisplayRole:
      if (field == FailedSigField) return {};
      return QString::fromStdString(DisplayText(row, field, format_));
    case Qt::CheckStateRole:
      if (field == FailedSigField) return row.failedSig ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::ForegroundRole:
    case Qt::ToolTipRole: {
      // A build never passed to MarkOutliers has no entry and counts as unmarked.
      const auto marks = outliers_.find(row.no);
      const bool marked =
          marks != outliers_.end() && ((field == BestField && marks->second.best) ||
                                       (field == WorstField && marks->second.worst));
      if (!marked) return {};
      if (role == Qt::ForegroundRole) return QColor(255, 96, 96);
      return "An outlier among the build's readings (tests " + marks->second.tests + ")";
    }
    case Qt::TextAlignmentRole:
      if (field == NoField || field == FailedSigField) return int(Qt::AlignCenter);
      if (field == BuildField) return int(Qt::AlignLeft | Qt::AlignVCenter);
      return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= FieldCount) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf8(kResultFields[section].title.data(),
                               static_cast<int>(kResultFields[section].title.size()));
    case Qt::FontRole: {
      QFont font;
      font.setBold(section == table_.BoldColumn());
      return font;
    }
    case Qt::TextAlignmentRole:
      return int(section == BuildField ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    default:
      return {};
  }
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace korrimet
