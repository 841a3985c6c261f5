#pragma once

// Results rows as an aligned table, with the grid's column titles and display formats.
#include <string>
#include <vector>

#include "run/run_result.h"
#include "text/format_settings.h"

namespace korrimet {

std::string TableText(const std::vector<BuildRow>& rows, const FormatSettings& format);

}  // namespace korrimet
