/*
 * Takes the text from the last dot on, lowers its case and compares it with the known extensions.
 */
#include "report/chart_format.h"

#include <algorithm>
#include <cctype>

namespace korrimet {

std::optional<ChartFormat> ChartFormatOf(const std::string& fileName) {
  // Without a dot rfind gives npos, and the minimum then makes the extension empty.
  std::string extension = fileName.substr(std::min(fileName.size(), fileName.rfind('.')));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (extension == ".png") return ChartFormat::kPng;
  if (extension == ".svg") return ChartFormat::kSvg;
  return std::nullopt;
}

}  // namespace korrimet
