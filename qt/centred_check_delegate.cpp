/*
 * Paints a cell in two passes: the style draws the item without its check box, then the indicator
 * alone in the middle of the cell.
 */
#include "qt/centred_check_delegate.h"

#include <QApplication>

namespace korrimet {

void CentredCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QWidget* widget = cell.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // Measured while the cell still has its check box feature, which is cleared below so that the
  // box is not drawn twice.
  const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, widget);
  const bool checked = cell.checkState == Qt::Checked;

  cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

  QStyleOptionViewItem check = cell;
  check.rect = QStyle::alignedRect(cell.direction, Qt::AlignCenter, box.size(), cell.rect);
  // The focus flag is dropped for the indicator because the first pass has dealt with the cell's
  // focus.
  check.state =
      (cell.state & ~QStyle::State_HasFocus) | (checked ? QStyle::State_On : QStyle::State_Off);
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

}  // namespace korrimet
