#pragma once

// The picture report on Windows, as on Linux: the report's lines in blue monospaced type on
// a copy of the stock picture, cut to the height the lines need; handed on as a device-
// independent bitmap for the clipboard and as a baseline JPEG of quality 90.
#include <cstdint>
#include <string>
#include <vector>

namespace korrimet {

struct ReportPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bgr;  // top row first, 3 bytes a pixel, no padding
};

// The stock picture comes from the program's resources (an RCDATA entry named
// STOCK_PICTURE, a PNG file); line k is drawn at (20, 15k + 10) in "Courier New" 13 pixels
// high, bold, pure blue, without background fill. Throws std::runtime_error when the stock
// picture or the drawing fails.
ReportPicture DrawReportPicture(const std::vector<std::string>& lines);

// A BITMAPINFOHEADER and the rows from the bottom up, each padded to four bytes.
std::string DibBytes(const ReportPicture& picture);

// A JPEG file by the Windows Imaging Component's encoder at quality 0.90.
std::string JpegBytes(const ReportPicture& picture);

}  // namespace korrimet
