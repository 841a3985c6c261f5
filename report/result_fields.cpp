/*
 * Holds the table of result columns and turns one field of a build's row into text. The Field
 * value is both the index into the table and the case that picks the member, which keeps pattern
 * and value matched.
 */
#include "report/result_fields.h"

#include <stdexcept>

#include "text/number_format.h"
#include "text/text.h"

namespace korrimet {

// Entries stand in the order of the Field enum, since DisplayText indexes by it: moving one entry
// alone would format a column with another's pattern. An empty pattern marks a field whose text is
// not made by FormatNumber.
const std::array<FieldDef, FieldCount> kResultFields = {{
    {"No", "No", ""},
    {"Build", "Build", ""},
    {"Average", "Average", "#,###.0"},
    {"Best", "Best", "#,###"},
    {"Worst", "Worst", "#,###"},
    {"Std Dev", "Std Dev", "#,###.0"},
    {"AvgTimePerRun", "Avg Time/run", "#,###.00"},
    {"Failed Sig", "Failed Sig", ""},
    {"Signature", "Signature", "#,###"},
}};

std::string DisplayText(const BuildRow& row, int field, const FormatSettings& format) {
  const std::string_view pattern = kResultFields[field].displayFormat;
  switch (field) {
    case NoField:
      return std::to_string(row.no);
    case BuildField:
      return CutToCharacters(row.build, kMaxBuildChars);
    case AverageField:
      return FormatNumber(pattern, row.average, format);
    case BestField:
      return FormatNumber(pattern, row.best, format);
    case WorstField:
      return FormatNumber(pattern, row.worst, format);
    case StdDevField:
      return FormatNumber(pattern, row.stdDev, format);
    case AvgTimePerRunField:
      return FormatNumber(pattern, row.avgTimePerRun, format);
    case FailedSigField:
      return row.failedSig ? "True" : "False";
    case SignatureField:
      return FormatNumber(pattern, row.signature, format);
    default:
      throw std::out_of_range("no field at position " + std::to_string(field));
  }
}

}  // namespace korrimet
