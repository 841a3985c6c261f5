#pragma once

// The picture report without a window, on Qt's offscreen platform.
#include <ostream>
#include <string>
#include <vector>

namespace korrimet {

// Writes the report's picture as JPEG; false with the message on err when it cannot.
bool WritePictureReport(const std::vector<std::string>& lines, const std::string& fileName,
                        std::ostream& err);

}  // namespace korrimet
