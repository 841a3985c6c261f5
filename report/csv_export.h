#pragma once

// Results rows as delimited text: a row of field names, then one row per results row in the
// order given, each cell the field's display text. UTF-8 without byte-order mark, CR LF
// after every row.
#include <string>
#include <vector>

#include "run/run_result.h"
#include "text/format_settings.h"

namespace korrimet {

// Joins cells with the delimiter. A cell holding the quote character, the delimiter or a
// character from U+0001 to U+0020 is enclosed in quotes with each quote inside doubled; a
// row of one empty cell is written as two quote characters.
std::string CsvRow(const std::vector<std::string>& cells, char quote, char delimiter);

std::string CsvText(const std::vector<BuildRow>& rows, char quote, char delimiter,
                    const FormatSettings& format);

}  // namespace korrimet
