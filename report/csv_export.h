#pragma once

// The results table as delimited text: a row of field names, then one row per table row in
// the active order, each cell the field's display text. UTF-8 without byte-order mark,
// CR LF after every row.
#include <string>
#include <vector>

#include "run/format_settings.h"
#include "run/results_table.h"

namespace korrimet {

// Joins cells with the delimiter. A cell holding the quote character, the delimiter or a
// character from U+0001 to U+0020 is enclosed in quotes with each quote inside doubled; a
// row of one empty cell is written as two quote characters.
std::string CsvRow(const std::vector<std::string>& cells, char quote, char delimiter);

std::string TableToCSV(const ResultsTable& table, char quote, char delimiter,
                       const FormatSettings& format);

// Creates or replaces fileName with the table's text; afterwards the last row is current.
// A file that cannot be written throws std::runtime_error once it has been closed.
void DataSetToCSV(ResultsTable& table, const std::string& fileName, char quote, char delimiter,
                  const FormatSettings& format);

}  // namespace korrimet
