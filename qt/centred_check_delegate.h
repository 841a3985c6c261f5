#pragma once

// Draws a cell's check box in the middle of the cell, where the grid's "Failed Sig" column
// shows it; Qt's own delegate puts it at the left edge whatever the cell's alignment.
#include <QStyledItemDelegate>

namespace korrimet {

class CentredCheckDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace korrimet
