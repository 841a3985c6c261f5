/*
 * Loads a style sheet from the program's resources into the application, and builds the window
 * font from a list of families in order of preference.
 */
#include "qt/visual_style.h"

#include <QApplication>
#include <QFile>

namespace korrimet {

bool ApplyVisualStyle(QApplication& app, const QString& name) {
  QFile sheet(":/styles/" + name + ".qss");
  if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
  return true;
}

QFont WindowFont(int points) {
  QFont font;
  font.setFamilies({"Tahoma", "Liberation Sans", "Arial", "Nimbus Sans"});
  font.setPointSize(points);
  return font;
}

}  // namespace korrimet
