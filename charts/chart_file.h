#pragma once

// Charts as one picture, stacked top to bottom: PNG or SVG, by the file's extension.
#include <QSize>
#include <optional>
#include <string>
#include <vector>

class QChart;

namespace korrimet {

enum class ChartFormat { kPng, kSvg };

// The format a file name asks for by its extension (".png" or ".svg", in any case); none for
// any other.
std::optional<ChartFormat> ChartFormatOf(const std::string& fileName);

// The charts, each of size each, one under the other, as the bytes of a file. The charts
// stay the caller's.
std::string ChartBytes(const std::vector<QChart*>& charts, QSize each, ChartFormat format);

}  // namespace korrimet
