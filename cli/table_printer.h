#pragma once

// The results table as aligned text, with the grid's column titles and display formats.
#include <string>

#include "run/format_settings.h"
#include "run/results_table.h"

namespace korrimet {

std::string TableText(const ResultsTable& table, const FormatSettings& format);

}  // namespace korrimet
