#pragma once

// The results grid's columns, the same in every window: their widths in pixels at 96 dots per
// inch, by field ("No", "Build" and "Average" as the window was drawn, the others wide enough
// for their titles and numbers in the window's font; all nine fit the grid's width), the row
// indicator's column left of them, and how cells and titles are aligned.
#include <array>

#include "report/result_fields.h"

namespace korrimet {

inline constexpr std::array<int, FieldCount> kColumnWidths{25, 230, 80, 80, 80, 64, 72, 58, 85};
inline constexpr int kGridRowHeight = 17;  // rows and the title row
inline constexpr int kIndicatorWidth = 12;

enum class Alignment { kLeft, kCentre, kRight };

// Numbers to the right, the build's path to the left, "No" and the check box in the middle.
constexpr Alignment CellAlignment(int field) {
  if (field == NoField || field == FailedSigField) return Alignment::kCentre;
  return field == BuildField ? Alignment::kLeft : Alignment::kRight;
}

// Every title in the middle of its column, but the build's, over its paths.
constexpr Alignment TitleAlignment(int field) {
  return field == BuildField ? Alignment::kLeft : Alignment::kCentre;
}

}  // namespace korrimet
