#pragma once

// The picture report: the report's lines in blue monospaced type on a copy of the stock
// picture, cut to the height the lines need.
#include <QImage>
#include <string>
#include <vector>

namespace korrimet {

// The stock picture, 800 x 800, carried in the program's resources; never changed.
const QImage& StockPicture();

// Draws line k at (20, 15k + 10), the top-left of its first character cell, in "Courier New"
// 10 points bold at 96 dots per inch, pure blue, without background fill; then keeps the
// top 15 x lines + 20 rows.
void WriteOnImage(const std::vector<std::string>& strs, QImage& stockImage);

// A working copy of the stock picture with the lines on it.
QImage ReportImage(const std::vector<std::string>& strs);

}  // namespace korrimet
