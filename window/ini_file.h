#pragma once

// A small INI file, read once into memory and written back whole. Each write changes one
// key in place: a missing section is added, a new key goes to the end of its section, and
// every other section, key and line stays as it was. Names match without regard to case.
#include <string>
#include <vector>

namespace korrimet {

class IniFile {
 public:
  static constexpr std::size_t kMaxValueChars = 2047;

  // The file at path; empty when it is missing or unreadable.
  explicit IniFile(std::string path);
  // The text of a file, which Save() does not write anywhere.
  static IniFile FromText(const std::string& text);

  const std::string& Path() const { return path_; }

  // The value without leading and trailing blanks and one pair of enclosing quotes, at most
  // 2047 characters; def when the section or key is missing.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // Decimal, or hexadecimal after "0x" or "$"; def for anything else.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;

  // A value that would read back otherwise (blanks at either end, enclosing quotes) is
  // written in quotes; one with a line break only up to it.
  void WriteString(const std::string& section, const std::string& key, const std::string& text);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

  // The whole file as it would be written.
  std::string Text() const;
  // Writes Text() to Path() in one go. Throws std::runtime_error("Unable to write to <path>:
  // <the system's reason>"); the old file stays whole.
  void Save() const;

 private:
  IniFile() = default;
  void Parse(const std::string& text);

  std::string path_;
  std::vector<std::string> lines_;
  bool crlf_ = false;
};

}  // namespace korrimet
