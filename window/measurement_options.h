#pragma once

// The measurement options as a window's dialog shows them in its fields, and the check of
// what the user typed there, the same for every window.
#include <optional>
#include <string>

#include "run/run_settings.h"

namespace korrimet {

struct MeasurementFields {
  std::string cpus;  // "" for any CPU, else as "2", "2,3" or "0-3"
  bool concurrent = false;
  bool listOrder = false;  // "As listed" chosen over "Balanced"
  std::string precision;   // percent; "" when a run goes to its last test
  bool untilClear = false;
};

MeasurementFields FieldsOf(const RunSettings& settings);
// Writes the fields into settings; or leaves settings alone and gives the reason they are
// not options, to be shown beside them.
std::optional<std::string> ApplyFields(const MeasurementFields& fields, RunSettings& settings);

// The shortest text that reads back as the same number; "" for none.
std::string PrecisionText(const std::optional<double>& pct);

}  // namespace korrimet
