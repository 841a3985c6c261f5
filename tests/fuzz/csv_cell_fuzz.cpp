// Cells of any text and numbers of any bits through the display formats and the quoting
// rule: a quoted row must split back into the same cells.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "report/csv_export.h"
#include "text/number_format.h"

namespace {

// Undoes the quoting with a reader of its own, so that a mistake in the writer is not mirrored
// here. Inside quotes a comma is text and a doubled quote is one quote: "a""b",c gives the cells
// a"b and c.
std::vector<std::string> SplitRow(const std::string& row) {
  // One cell exists from the start, so n separating commas give n + 1 cells.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted) {
      if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const korrimet::FormatSettings format{size % 2 ? "," : ".", size % 3 ? "." : "\u202f"};
  std::vector<std::string> cells;
  // The bound is <= so that an empty input, or one ending in the separator, still yields a last
  // empty cell; end + 1 then passes the size and ends the loop.
  for (std::size_t at = 0; at <= input.size();) {
    const auto end = std::min(input.find('\x1f', at), input.size());
    cells.push_back(input.substr(at, end - at));
    at = end + 1;
  }
  if (size >= 8) {
    double d;
    std::int64_t i;
    // The same eight bytes serve as a double and an integer, so NaN and infinities are reached
    // too.
    std::memcpy(&d, data, 8);
    std::memcpy(&i, data, 8);
    for (const char* pattern : {"#,###.0", "#,###", "#,###.00", "#,##0.000"}) {
      cells.push_back(korrimet::FormatNumber(pattern, d, format));
      cells.push_back(korrimet::FormatNumber(pattern, i, format));
    }
  }
  const std::string row = korrimet::CsvRow(cells, '"', ',');
  // SplitRow reads an empty row as one empty cell as well, so the round trip could not notice
  // missing quotes; the exact text is checked instead.
  if (cells.size() == 1 && cells[0].empty()) {
    if (row != "\"\"") __builtin_trap();
  } else if (SplitRow(row) != cells) {
    __builtin_trap();
  }
  return 0;
}
