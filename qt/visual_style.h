#pragma once

// The application's visual style, a style sheet carried in the program's resources.
#include <QFont>
#include <QString>

class QApplication;

namespace korrimet {

inline const QString kStyleName = "Ruby Graphite";

// Applies the named style to every window and dialog; false when the program carries no
// style of that name, and the system look stays.
bool ApplyVisualStyle(QApplication& app, const QString& name);

// The window's text font: Tahoma where installed, else the closest sans of the same width.
QFont WindowFont(int points);

}  // namespace korrimet
