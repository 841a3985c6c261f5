#pragma once

// The values of a JSON document read with the path of keys that leads to each, so that an
// error says where: "builds[1].readings[3]: 1.5e300 is not a reading (...)". Every reader
// checks the value's type and range; none converts.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace korrimet {

// What is wrong with a document, with the path of the value.
class DocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonField {
 public:
  JsonField(const nlohmann::json& value, std::string path)
      : value_(value), path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  bool IsNull() const { return value_.is_null(); }

  // The member key of an object.
  bool Has(const char* key) const { return value_.is_object() && value_.contains(key); }
  JsonField operator[](const char* key) const;
  // The elements of an array.
  std::size_t Size() const;
  JsonField operator[](std::size_t index) const;

  std::string Text() const;
  std::optional<std::string> TextOrNull() const;
  bool Bool() const;
  std::optional<bool> BoolOrNull() const;
  // A whole number from low to high; what names it in the error.
  std::int64_t Whole(std::int64_t low, std::int64_t high, const std::string& what) const;
  // A finite number of at least low.
  double Number(double low, const std::string& what) const;
  std::optional<double> NumberOrNull(double low, const std::string& what) const;

  // Throws "<path>: <value> is not <what>".
  [[noreturn]] void Refuse(const std::string& what) const;

 private:
  const nlohmann::json& value_;
  std::string path_;
};

// The value as the document would show it, cut short when long: 1.5e300, "text", [1, 2].
std::string ValueText(const nlohmann::json& value);

// Whether text nests arrays and objects deeper than levels. Strings count for nothing.
bool NestedDeeperThan(const std::string& text, int levels);

}  // namespace korrimet
