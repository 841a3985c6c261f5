#pragma once

// The nine fields of a results row, in the order of the grid's columns and the CSV file,
// with their titles and display formats.
#include <array>
#include <string>
#include <string_view>

#include "run/run_result.h"
#include "text/format_settings.h"

namespace korrimet {

enum Field {
  NoField,
  BuildField,
  AverageField,
  BestField,
  WorstField,
  StdDevField,
  AvgTimePerRunField,
  FailedSigField,
  SignatureField,
  FieldCount
};

struct FieldDef {
  std::string_view name;
  std::string_view title;          // the grid's column title
  std::string_view displayFormat;  // empty: none
};

extern const std::array<FieldDef, FieldCount> kResultFields;

// "Build" shows at most this many characters of the path.
inline constexpr std::size_t kMaxBuildChars = 259;

// A field's text: its display format with the user's separators, "True" or "False" for
// "Failed Sig".
std::string DisplayText(const BuildRow& row, int field, const FormatSettings& format);

}  // namespace korrimet
