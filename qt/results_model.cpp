/*
 * Serves the presenter's rows to a Qt view, one table row per build and one column per field.
 * Refresh tells the view what changed and records the row count it announced; the view then calls
 * back into the cell, header and flag methods, which read the presenter afresh. The view is given
 * the recorded count and not the presenter's, so added or removed rows reach it only through
 * Refresh.
 */
#include "qt/results_model.h"

#include <QColor>
#include <QFont>

#include "qt/qt_text.h"
#include "window/grid_columns.h"

namespace korrimet {
namespace {

int QtAlignment(Alignment alignment) {
  switch (alignment) {
    case Alignment::kLeft:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case Alignment::kCentre:
      return Qt::AlignCenter;
    case Alignment::kRight:
      return Qt::AlignRight | Qt::AlignVCenter;
  }
  return Qt::AlignCenter;
}

}  // namespace

ResultsModel::ResultsModel(const WindowPresenter& presenter, QObject* parent)
    : QAbstractTableModel(parent), presenter_(presenter) {}

// A reset makes the view drop its selection, so it is kept for a changed row count; with the same
// count the cells are only announced as changed.
void ResultsModel::Refresh() {
  if (presenter_.RowCount() != rows_) {
    beginResetModel();
    rows_ = presenter_.RowCount();
    endResetModel();
  } else if (rows_ > 0) {
    emit dataChanged(index(0, 0), index(rows_ - 1, FieldCount - 1));
  }
  emit headerDataChanged(Qt::Horizontal, 0, FieldCount - 1);
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : rows_;
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FieldCount;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  // The presenter may already hold fewer rows than the view was told of, so the row is checked
  // against both counts.
  if (!index.isValid() || index.row() >= rows_ || index.row() >= presenter_.RowCount()) return {};
  const BuildRow& row = presenter_.Row(index.row());
  const int field = index.column();
  // A chosen engine that has not run yet shows its number and name only.
  const bool figures = field > BuildField && presenter_.Measured(index.row());
  const bool blank = field > BuildField && !figures;
  switch (role) {
    case Qt::DisplayRole:
      if (field == FailedSigField || blank) return {};
      return Text(DisplayText(row, field, presenter_.Format()));
    case Qt::CheckStateRole:
      if (field == FailedSigField && !blank) return row.failedSig ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::ForegroundRole:
    case Qt::ToolTipRole: {
      const RowMarks& marks = presenter_.Marks(index.row());
      const bool marked =
          (field == BestField && marks.best) || (field == WorstField && marks.worst);
      // Colour and tip hang on the same mark: a cell is red exactly when it is asked to give a
      // tip.
      if (!marked) return {};
      if (role == Qt::ForegroundRole) return QColor(255, 96, 96);
      return Text(marks.tip);
    }
    case Qt::TextAlignmentRole:
      return QtAlignment(CellAlignment(field));
    default:
      return {};
  }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= FieldCount) return {};
  switch (role) {
    case Qt::DisplayRole:
      // The length is passed along, so the title needs no terminating null.
      return QString::fromUtf8(kResultFields[section].title.data(),
                               static_cast<int>(kResultFields[section].title.size()));
    case Qt::FontRole: {
      QFont font;
      font.setBold(section == presenter_.BoldColumn());
      return font;
    }
    case Qt::TextAlignmentRole:
      return QtAlignment(TitleAlignment(section));
    default:
      return {};
  }
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace korrimet
