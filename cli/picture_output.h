#pragma once

// The runner's pictures: the picture report and the charts, drawn by Qt on its offscreen
// platform, so that no display is needed. A runner built without Qt draws none.
#include <ostream>
#include <string>
#include <vector>

#include "run/run_result.h"

namespace korrimet {

// Whether this runner can draw pictures at all.
bool CanDrawPictures();

// Why fileName cannot take the charts (an extension other than .png or .svg); empty when
// it can.
std::string RefusedChartFile(const std::string& fileName);

// Each false with the message on err when the file cannot be made.
bool WritePictureReport(const std::vector<std::string>& lines, const std::string& fileName,
                        std::ostream& err);
// The three charts of a finished run, one under the other, PNG or SVG by the extension.
bool WriteChartFile(const RunResult& result, const std::string& fileName, std::ostream& err);

}  // namespace korrimet
