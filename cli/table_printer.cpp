/*
 * Lays out the rows as text in two passes: all cells are made first, titles included, then each
 * column gets the width of its longest cell. The build column is padded on the right, the others
 * on the left.
 */
#include "cli/table_printer.h"

#include <algorithm>
#include <vector>

#include "report/result_fields.h"
#include "report/text_pad.h"
#include "text/control_escapes.h"

namespace korrimet {

std::string TableText(const std::vector<BuildRow>& rows, const FormatSettings& format) {
  std::vector<std::vector<std::string>> cells(1);
  for (const auto& field : kResultFields) cells[0].emplace_back(field.title);
  for (const BuildRow& row : rows) {
    cells.emplace_back();
    // Escaping comes before the measuring, so that the widths fit the text as printed.
    for (int f = 0; f < FieldCount; ++f)
      cells.back().push_back(EscapeControls(DisplayText(row, f, format)));
  }
  std::vector<std::size_t> widths(FieldCount, 0);
  for (const auto& line : cells)
    for (int f = 0; f < FieldCount; ++f) widths[f] = std::max(widths[f], Utf16Length(line[f]));

  std::string text;
  for (const auto& line : cells) {
    std::string out;
    for (int f = 0; f < FieldCount; ++f) {
      if (f > 0) out += "  ";
      out +=
          f == BuildField ? PadRightSpaces(line[f], widths[f]) : PadLeft(line[f], ' ', widths[f]);
    }
    // Cuts trailing spaces. In a line of spaces only, npos + 1 wraps to 0 and the whole line is
    // erased.
    out.erase(out.find_last_not_of(' ') + 1);
    text += out + "\n";
  }
  return text;
}

}  // namespace korrimet
