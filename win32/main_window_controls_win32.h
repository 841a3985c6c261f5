#pragma once

// What the main window's controls and its messages share on Windows: the identifiers its
// controls report with, and the sizes the controls' places were drawn for.
#include <windows.h>

namespace korrimet {

enum ControlId {
  kCommandLine = 100,
  kPerformanceToken,
  kSignatureToken,
  kTestsPerBuild,
  kUpdateEngines,
  kWarmup,
  kVerify,
  kConfidence0,  // and the two after it
  kCopyText = kConfidence0 + 3,
  kCopyImage,
  kGrid,
  kBegin,
  kAnova,
  kEndEngine,
  kMore,
  kMeasurementOptions,  // an item of the "More" menu, as kCopyMarkdownItem is
  kNotes,
};

// The grid's first column is the row indicator's; the fields follow it in their order.
inline constexpr int kFirstFieldColumn = 1;
inline int GridColumn(int field) {
  return field + kFirstFieldColumn;
}
inline int GridField(int column) {
  return column - kFirstFieldColumn;
}

// The client area the places are given for, and the smallest outer size.
inline constexpr SIZE kClient{829, 407};
inline constexpr SIZE kMinimum{845, 425};

}  // namespace korrimet
