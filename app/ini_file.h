#pragma once

// A small INI file reader and writer. Each write rewrites the file with one key changed in
// place: a missing file or section is created, a new key goes to the end of its section, and
// every other section, key and line stays as it was. Names match without regard to case.
#include <string>

namespace korrimet {

class IniFile {
 public:
  static constexpr std::size_t kMaxValueChars = 2047;

  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // The value without leading and trailing blanks and one pair of enclosing quotes, at most
  // 2047 characters; def when the file, section or key is missing.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // Decimal, or hexadecimal after "0x" or "$"; def for anything else.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;

  // Throws std::runtime_error("Unable to write to <path>") when the file cannot be written.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

 private:
  std::string path_;
};

}  // namespace korrimet
