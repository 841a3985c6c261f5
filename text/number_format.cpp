/*
 * Reads a pattern into digit counts, writes the value's magnitude as plain digits with a '.', and
 * lays these out with sign and separators. Both FormatNumber overloads end in Layout, and
 * FormatDecimal builds a pattern to take the same path. FormatSignificant uses no pattern and only
 * replaces the decimal point.
 */
#include "text/number_format.h"

#include <charconv>
#include <cmath>

namespace korrimet {
namespace {

struct Pattern {
  bool grouping = false;
  int minIntDigits = 0;
  int minDecimals = 0;
  int maxDecimals = 0;
};

// "#,##0.0#" gives grouping, one required integer digit, and one to two decimals.
Pattern ParsePattern(std::string_view text) {
  Pattern p;
  const auto dot = text.find('.');
  const auto intPart = text.substr(0, dot);
  p.grouping = intPart.find(',') != std::string_view::npos;
  for (char c : intPart) p.minIntDigits += c == '0';
  if (dot != std::string_view::npos) {
    for (char c : text.substr(dot + 1)) {
      // A '0' also makes the places before it required, so ".#0" needs two decimals and
      // minDecimals never exceeds maxDecimals.
      if (c == '0') p.minDecimals = ++p.maxDecimals;
      if (c == '#') ++p.maxDecimals;
    }
  }
  return p;
}

std::string Group(std::string_view digits, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes wherever the digits left are a multiple of three: in "1234567" before the 2
    // and the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// Lays out an unsigned digit text "123.450" (or "123") by the pattern.
std::string Layout(bool negative, std::string digits, const Pattern& p,
                   const FormatSettings& format) {
  std::string frac;
  if (auto dot = digits.find('.'); dot != std::string::npos) {
    frac = digits.substr(dot + 1);
    digits.resize(dot);
  }
  while (static_cast<int>(frac.size()) > p.minDecimals && frac.back() == '0') frac.pop_back();
  // Without required integer digits even a lone "0" goes, which turns "0.5" into ".5".
  std::size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0' &&
         static_cast<int>(digits.size() - lead) > p.minIntDigits)
    ++lead;
  digits.erase(0, lead);

  // Tested on the rounded digits, so -0.001 to two decimals shows "0.00" without a minus.
  const bool nonZero = digits.find_first_not_of('0') != std::string::npos ||
                       frac.find_first_not_of('0') != std::string::npos;
  std::string out = negative && nonZero ? "-" : "";
  out += p.grouping ? Group(digits, format.thousandSeparator) : digits;
  if (!frac.empty()) out += format.decimalSeparator + frac;
  return out;
}

}  // namespace

std::string FormatNumber(std::string_view pattern, double value, const FormatSettings& format) {
  const Pattern p = ParsePattern(pattern);
  if (!std::isfinite(value)) return std::to_string(value);
  // The largest double has 309 digits before the point, which leaves room for 90 decimals.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed,
                                 p.maxDecimals);
  return Layout(std::signbit(value), std::string(buf, end), p, format);
}

std::string FormatNumber(std::string_view pattern, std::int64_t value,
                         const FormatSettings& format) {
  const Pattern p = ParsePattern(pattern);
  // Unsigned magnitude so that the smallest 64-bit value keeps all its digits.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  std::string digits = std::to_string(magnitude);
  // An integer has nothing to round, so only the required decimals are filled with zeros.
  if (p.minDecimals > 0) digits += "." + std::string(p.minDecimals, '0');
  return Layout(value < 0, std::move(digits), p, format);
}

std::string FormatDecimal(double value, int decimals, const FormatSettings& format, Sign sign) {
  const std::string pattern = "#,##0" + (decimals > 0 ? "." + std::string(decimals, '0') : "");
  std::string text = FormatNumber(pattern, value, format);
  // The pattern's "0" keeps text non-empty for front(). A negative value that rounds to zero has
  // lost its minus and gets "+".
  if (sign == Sign::kAlways && text.front() != '-') text.insert(0, "+");
  return text;
}

std::string FormatSignificant(double value, int digits, const FormatSettings& format) {
  if (!std::isfinite(value)) return std::to_string(value);
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
  std::string text(buf, end);
  // Texts such as "1e+06" have no point to replace.
  if (const auto dot = text.find('.'); dot != std::string::npos)
    text.replace(dot, 1, format.decimalSeparator);
  return text;
}

}  // namespace korrimet
