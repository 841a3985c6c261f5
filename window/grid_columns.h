#pragma once

// The results grid's column widths in pixels at 96 dots per inch, by field, the same in
// every window: "No", "Build" and "Average" as the window was drawn, the others wide enough
// for their titles and numbers in the window's font; all nine fit the grid's width.
#include <array>

#include "report/result_fields.h"

namespace korrimet {

inline constexpr std::array<int, FieldCount> kColumnWidths{25, 230, 80, 80, 80, 64, 72, 58, 85};
inline constexpr int kGridRowHeight = 17;  // rows and the title row

}  // namespace korrimet
