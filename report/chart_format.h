#pragma once

// Which picture format a chart file's name asks for. Kept apart from the drawing, so that
// the runner can refuse a wrong name before a run without any graphics library.
#include <optional>
#include <string>

namespace korrimet {

enum class ChartFormat { kPng, kSvg };

// The format a file name asks for by its extension (".png" or ".svg", in any case); none for
// any other.
std::optional<ChartFormat> ChartFormatOf(const std::string& fileName);

}  // namespace korrimet
