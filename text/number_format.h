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

// How the texts of the tool write a number: "+" before values that are not negative
// (speedups), or a sign only where the value is negative.
enum class Sign { kNegative, kAlways };

// value rounded to decimals, thousands grouped, with format's separators: 2.5 to 2 decimals
// is "2.50", -1234.5 to none "-1,235". Every number in the tool's texts goes through here or
// FormatSignificant; FormatSettings{} is the C locale of machine-readable files. Built on
// std::to_chars, so the C library's locale, which Qt switches when it starts, changes nothing.
std::string FormatDecimal(double value, int decimals, const FormatSettings& format,
                          Sign sign = Sign::kNegative);

// value to at most digits significant digits, as printf's "%g" does it ("0.00149", "1.5e-05",
// "0.5"), with format's decimal separator and no grouping.
std::string FormatSignificant(double value, int digits, const FormatSettings& format);

}  // namespace korrimet
