/*
 * Reads single values out of parsed JSON and refuses those of the wrong type or range, with the
 * path that led to them. Indexing a field yields another field with a longer path, and the typed
 * readers at the end of such a chain return the value or throw through Refuse. ValueText and
 * NestedDeeperThan stand apart from that: one words a value for messages, the other measures raw
 * text before it is parsed.
 */
#include "documents/json_fields.h"

#include <charconv>
#include <cmath>

namespace korrimet {
namespace {

constexpr std::size_t kShownChars = 40;

}  // namespace

std::string ValueText(const nlohmann::json& value) {
  std::string text;
  if (value.is_number_float()) {
    char digits[32];
    text.assign(digits, std::to_chars(digits, digits + sizeof digits, value.get<double>()).ptr);
    // The shortest form of a large number has a plus sign, so 1.5e+300 is shown as 1.5e300.
    if (const auto e = text.find("e+"); e != std::string::npos) text.erase(e + 1, 1);
    // A float such as 2.0 comes out as "2", which would hide why it was refused as a whole number.
    // The "n" leaves inf and nan as they are.
    if (text.find_first_of(".en") == std::string::npos) text += ".0";  // it was a fraction
  } else {
    text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return text.size() > kShownChars ? text.substr(0, kShownChars) + "..." : text;
}

bool NestedDeeperThan(const std::string& text, int levels) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skipping the character after a backslash keeps an escaped quote from ending the string,
      // after which brackets inside it would be counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > levels) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

void JsonField::Refuse(const std::string& what) const {
  throw DocumentError(path_ + ": " + ValueText(value_) + " is not " + what);
}

JsonField JsonField::operator[](const char* key) const {
  if (!value_.is_object()) Refuse("an object");
  const auto member = value_.find(key);
  // The root's path is empty, so its members get no leading dot: "builds", then "builds[1].no".
  const std::string path = path_.empty() ? key : path_ + "." + key;
  if (member == value_.end()) throw DocumentError(path + ": missing");
  // The field refers to the value inside the document and does not copy it, so the document must
  // outlive it.
  return {*member, path};
}

std::size_t JsonField::Size() const {
  if (!value_.is_array()) Refuse("an array");
  return value_.size();
}

JsonField JsonField::operator[](std::size_t index) const {
  // An index past the end throws the library's own exception and not DocumentError, so callers
  // stay below Size.
  return {value_.at(index), path_ + "[" + std::to_string(index) + "]"};
}

std::string JsonField::Text() const {
  if (!value_.is_string()) Refuse("a text");
  return value_.get<std::string>();
}

std::optional<std::string> JsonField::TextOrNull() const {
  if (IsNull()) return std::nullopt;
  if (!value_.is_string()) Refuse("a text or null");
  return value_.get<std::string>();
}

bool JsonField::Bool() const {
  if (!value_.is_boolean()) Refuse("true or false");
  return value_.get<bool>();
}

std::optional<bool> JsonField::BoolOrNull() const {
  if (IsNull()) return std::nullopt;
  if (!value_.is_boolean()) Refuse("true, false or null");
  return value_.get<bool>();
}

std::int64_t JsonField::Whole(std::int64_t low, std::int64_t high, const std::string& what) const {
  const std::string full =
      what + " (a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ")";
  // The parser stores whole numbers without a minus sign as unsigned, up to twice the signed
  // range. Comparing before the cast refuses 9223372036854775808 instead of wrapping it to a
  // negative number. A negative low is raised to 0, as its cast would be huge; high must not be
  // negative.
  if (value_.is_number_unsigned()) {
    const auto n = value_.get<std::uint64_t>();
    if (n < static_cast<std::uint64_t>(std::max<std::int64_t>(low, 0)) ||
        n > static_cast<std::uint64_t>(high))
      Refuse(full);
    return static_cast<std::int64_t>(n);
  }
  if (!value_.is_number_integer()) Refuse(full);
  const auto n = value_.get<std::int64_t>();
  if (n < low || n > high) Refuse(full);
  return n;
}

double JsonField::Number(double low, const std::string& what) const {
  if (!value_.is_number()) Refuse(what);
  const double n = value_.get<double>();
  if (!std::isfinite(n) || n < low) Refuse(what);
  return n;
}

std::optional<double> JsonField::NumberOrNull(double low, const std::string& what) const {
  if (IsNull()) return std::nullopt;
  return Number(low, what + " or null");
}

}  // namespace korrimet
