#include "cli/table_printer.h"

#include <algorithm>
#include <vector>

namespace korrimet {
namespace {

std::size_t Characters(const std::string& text) {
  return std::count_if(text.begin(), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string Pad(const std::string& text, std::size_t width, bool left) {
  const std::string fill(width - std::min(width, Characters(text)), ' ');
  return left ? text + fill : fill + text;
}

}  // namespace

std::string TableText(const ResultsTable& table, const FormatSettings& format) {
  std::vector<std::vector<std::string>> cells(1);
  for (const auto& field : kResultFields) cells[0].emplace_back(field.title);
  for (const BuildRow* row : table.Rows()) {
    cells.emplace_back();
    for (int f = 0; f < FieldCount; ++f) cells.back().push_back(DisplayText(*row, f, format));
  }
  std::vector<std::size_t> widths(FieldCount, 0);
  for (const auto& line : cells)
    for (int f = 0; f < FieldCount; ++f) widths[f] = std::max(widths[f], Characters(line[f]));

  std::string text;
  for (const auto& line : cells) {
    std::string out;
    for (int f = 0; f < FieldCount; ++f) {
      if (f > 0) out += "  ";
      out += Pad(line[f], widths[f], f == BuildField);
    }
    out.erase(out.find_last_not_of(' ') + 1);
    text += out + "\n";
  }
  return text;
}

}  // namespace korrimet
