#pragma once

// Number patterns of the results table: "#" a digit shown only when significant, "0" a
// digit always shown, "," grouping with the locale's thousands separator, "." the locale's
// decimal separator. The value is rounded to the decimals shown, so "#,###.0" shows 0.5
// as ".5" and "#,###" shows zero as an empty text.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/format_settings.h"

namespace korrimet {

std::string FormatNumber(std::string_view pattern, double value, const FormatSettings& format);
std::string FormatNumber(std::string_view pattern, std::int64_t value,
                         const FormatSettings& format);

}  // namespace korrimet
