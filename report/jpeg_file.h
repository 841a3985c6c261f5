#pragma once

// Baseline colour JPEG files through libjpeg.
#include <QImage>
#include <string>

namespace korrimet {

// Writes image as a baseline JPEG of three components at libjpeg quality 90 with baseline
// tables forced, libjpeg's defaults otherwise; an existing file is replaced. Throws
// std::runtime_error when the file cannot be written.
void WriteJpeg(const QImage& image, const std::string& fileName);

}  // namespace korrimet
