/*
 * Converts run settings to dialog fields and back, parsing both typed texts before any setting is
 * written, so that a refused entry changes nothing.
 */
#include "window/measurement_options.h"

#include <charconv>
#include <cmath>

#include "run/cpu_set.h"
#include "text/text.h"

namespace korrimet {
namespace {

constexpr double kMaxPrecisionPct = 100;

// None for "", "off" and 0; a number from 0 to 100, with or without "%"; nothing else.
std::optional<std::optional<double>> ParsePrecision(std::string text) {
  text = Trim(text);
  if (!text.empty() && text.back() == '%') text = Trim(text.substr(0, text.size() - 1));
  // An engaged outer optional with nothing inside: a valid entry that sets no target.
  if (text.empty() || text == "off") return std::optional<double>{};
  double pct = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pct);
  // from_chars also reads "inf" and "nan", and stops early in "0.5x"; all three are refused.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(pct) || pct < 0 ||
      pct > kMaxPrecisionPct)
    return std::nullopt;
  // Both branches become optional<double>, so 0 yields a valid entry with no target, not the outer
  // nullopt that means refusal.
  return pct > 0 ? std::optional<double>(pct) : std::nullopt;
}

}  // namespace

MeasurementFields FieldsOf(const RunSettings& settings) {
  return {FormatCpuList(settings.cpus), settings.concurrent, settings.order == BuildOrder::kList,
          PrecisionText(settings.targetPrecisionPct), settings.untilClear};
}

std::optional<std::string> ApplyFields(const MeasurementFields& fields, RunSettings& settings) {
  const std::string cpuText = Trim(fields.cpus);
  const auto cpus = ParseCpuList(cpuText);
  // Empty text is accepted whatever the parser says of it, and becomes the empty list below.
  if (!cpuText.empty() && !cpus) return "Not a list of CPUs such as 2, 2,3 or 0-3";
  const auto precision = ParsePrecision(fields.precision);
  if (!precision) return "Not a precision from 0 to 100 percent, such as 0.5";
  settings.cpus = cpus.value_or(std::vector<int>{});
  settings.concurrent = fields.concurrent;
  settings.order = fields.listOrder ? BuildOrder::kList : BuildOrder::kBalanced;
  settings.targetPrecisionPct = *precision;
  settings.untilClear = fields.untilClear;
  return std::nullopt;
}

std::string PrecisionText(const std::optional<double>& pct) {
  if (!pct) return "";
  char text[32];
  // to_chars writes no closing null, so its end pointer bounds the string.
  return std::string(text, std::to_chars(text, text + sizeof text, *pct).ptr);
}

}  // namespace korrimet
