/*
 * Refuses pictures before any are drawn, checking the chart's extension first and then the plot
 * program; --image is named when both were asked for.
 */
#include "cli/picture_output.h"

#include "report/chart_format.h"

namespace korrimet {

std::string RefusedPictureFiles(const std::string& imageFile, const std::string& chartFile) {
  if (!chartFile.empty() && !ChartFormatOf(chartFile))
    return "--chart: the file name must end in .png or .svg";
  if ((!imageFile.empty() || !chartFile.empty()) && PlotProgram().empty())
    return std::string(imageFile.empty() ? "--chart" : "--image") +
           " needs korrimet-plot (package korrimet)";
  return "";
}

}  // namespace korrimet
