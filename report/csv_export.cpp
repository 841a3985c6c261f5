/*
 * Builds the whole export in memory: CsvText turns the field names and then each row into cells,
 * and CsvRow quotes and joins them.
 */
#include "report/csv_export.h"

#include "report/result_fields.h"

namespace korrimet {
namespace {

// The space is in the range, so a cell such as "a b" is quoted. Bytes of non-ASCII characters fall
// outside it, whether char is signed or not.
bool NeedsQuotes(const std::string& cell, char quote, char delimiter) {
  for (char c : cell)
    if (c == quote || c == delimiter || (c >= 0x01 && c <= 0x20)) return true;
  return false;
}

}  // namespace

std::string CsvRow(const std::vector<std::string>& cells, char quote, char delimiter) {
  // Without this case the row would come out as a blank line.
  if (cells.size() == 1 && cells[0].empty()) return std::string(2, quote);
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) row += delimiter;
    if (!NeedsQuotes(cells[i], quote, delimiter)) {
      row += cells[i];
      continue;
    }
    row += quote;
    // With " as the quote, a"b is written as "a""b".
    for (char c : cells[i]) row += c == quote ? std::string(2, quote) : std::string(1, c);
    row += quote;
  }
  return row;
}

std::string CsvText(const std::vector<BuildRow>& rows, char quote, char delimiter,
                    const FormatSettings& format) {
  std::vector<std::string> cells;
  for (const auto& field : kResultFields) cells.emplace_back(field.name);
  std::string text = CsvRow(cells, quote, delimiter) + "\r\n";
  for (const BuildRow& row : rows) {
    cells.clear();
    for (int f = 0; f < FieldCount; ++f) cells.push_back(DisplayText(row, f, format));
    text += CsvRow(cells, quote, delimiter) + "\r\n";
  }
  return text;
}

}  // namespace korrimet
