/*
 * Runs each message as a modal box over the parent widget, so a call returns only once the user
 * has closed the box.
 */
#include "qt/message_boxes.h"

#include <QMessageBox>

namespace korrimet {

void DialogMessageBoxes::Show(const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::Information, kApplicationTitle, text, QMessageBox::Ok, parent_);
  box.setDetailedText(details);
  box.exec();
}

// Closing the box without a choice counts as No, and so gives false.
bool DialogMessageBoxes::Confirm(const QString& text) {
  return QMessageBox::question(parent_, "Confirm", text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

void DialogMessageBoxes::ShowError(const QString& text) {
  QMessageBox::critical(parent_, kApplicationTitle, text);
}

}  // namespace korrimet
