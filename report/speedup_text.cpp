/*
 * Writes percentages in two ways: Percent with a fixed number of decimals, for speedups and their
 * bounds, and Significant with six significant digits, for a target or a confidence level.
 */
#include "report/speedup_text.h"

#include "text/number_format.h"

namespace korrimet {
namespace {

std::string Percent(Extended value, int decimals, const FormatSettings& format, Sign sign) {
  return FormatDecimal(static_cast<double>(value), decimals, format, sign) + "%";
}

std::string Significant(Extended value, const FormatSettings& format) {
  return FormatSignificant(static_cast<double>(value), 6, format) + "%";
}

}  // namespace

std::string SpeedupText(Extended percent, Extended lowPct, Extended highPct,
                        const FormatSettings& format) {
  const auto pct = [&](Extended value) { return Percent(value, 3, format, Sign::kAlways); };
  return pct(percent) + " (" + pct(lowPct) + " .. " + pct(highPct) + ")";
}

std::string PercentText(Extended percent, const FormatSettings& format, bool sign) {
  // IntervalText leaves sign at its default of true, so both its ends are written with
  // Sign::kAlways.
  return Percent(percent, 2, format, sign ? Sign::kAlways : Sign::kNegative);
}

std::string IntervalText(Extended lowPct, Extended highPct, const FormatSettings& format) {
  return PercentText(lowPct, format) + " .. " + PercentText(highPct, format);
}

std::string TargetText(Extended percent, const FormatSettings& format) {
  return Significant(percent, format);
}

std::string LevelText(Confidence confidence, const FormatSettings& format) {
  // An alpha of 0.01 gives (1 - 0.01) * 100 = 99; rounding to six significant digits hides the
  // tiny error that binary fractions can leave in the product.
  return Significant((1 - LevelOf(confidence).alpha) * 100, format);
}

}  // namespace korrimet
