#pragma once

// Baseline colour JPEG through libjpeg.
#include <QImage>
#include <string>

namespace korrimet {

// The image as a baseline JPEG of three components at libjpeg quality 90 with baseline
// tables forced, libjpeg's defaults otherwise. Throws std::runtime_error when libjpeg fails.
std::string JpegBytes(const QImage& image);

}  // namespace korrimet
