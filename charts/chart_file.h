#pragma once

// Charts as one picture, stacked top to bottom: PNG or SVG, by the file's extension.
#include <QSize>
#include <string>
#include <vector>

#include "report/chart_format.h"

class QChart;

namespace korrimet {

// The charts, each of size each, one under the other, as the bytes of a file. The charts
// stay the caller's. Throws std::runtime_error when the picture cannot be made.
std::string ChartBytes(const std::vector<QChart*>& charts, QSize each, ChartFormat format);

}  // namespace korrimet
