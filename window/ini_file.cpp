/*
 * Holds an INI file as a list of lines without their endings and answers reads and writes by
 * scanning them, so comments and unknown lines survive an edit. Parse fills the list once; after
 * that FindKey serves both directions, giving the key's line or the place for a new one. Integers
 * and booleans go through the string calls. Writes change only the lines in memory, and nothing
 * reaches the disk until Save.
 */
#include "window/ini_file.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "files/file_output.h"
#include "text/text.h"

namespace korrimet {
namespace {

// The lines are scanned for every key read or written, so the scan allocates nothing.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// "[name]" gives name; any other line gives nothing.
bool SectionName(std::string_view line, std::string_view& name) {
  const std::string_view t = Trimmed(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  name = Trimmed(t.substr(1, t.size() - 2));
  return true;
}

bool KeyName(std::string_view line, std::string_view& name) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  name = Trimmed(line.substr(0, eq));
  // A line such as ";speed=1" is a comment and "=1" has no name, so neither can match.
  return !name.empty() && name[0] != ';';
}

// Index of the key's line in the section, or -1; sectionEnd gets the index after the
// section's last key line (-1 when the section is missing).
int FindKey(const std::vector<std::string>& lines, const std::string& section,
            const std::string& key, int& sectionEnd) {
  sectionEnd = -1;
  bool inside = false;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    std::string_view name;
    if (SectionName(lines[i], name)) {
      inside = SameName(name, section);
      // With no lines below it the section ends right after its heading; if the heading occurs
      // twice, the later one sets the place for a new key.
      if (inside) sectionEnd = i + 1;
      continue;
    }
    if (!inside) continue;
    // Blank lines don't move the end: for "[a]", "x=1", "", "[b]" it is 2, and a new key lands
    // before the blank line.
    if (!Trimmed(lines[i]).empty()) sectionEnd = i + 1;
    if (KeyName(lines[i], name) && SameName(name, key)) return i;
  }
  return -1;
}

bool Quoted(const std::string& value) {
  return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
         value.back() == value.front();
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  Parse(ReadFile(path_).value_or(""));
}

IniFile IniFile::FromText(const std::string& text) {
  IniFile ini;
  ini.Parse(text);
  return ini;
}

void IniFile::Parse(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    // A last line without a newline ends at the text's size; a closing newline adds no empty line.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    // One line ending in CRLF makes Text() end all lines that way.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      crlf_ = true;
    }
    lines_.push_back(std::move(line));
    at = end + 1;
  }
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  int sectionEnd;
  const int at = FindKey(lines_, section, key, sectionEnd);
  if (at < 0) return def;
  const std::string& line = lines_[at];
  std::string value = Trim(line.substr(line.find('=') + 1));
  // Trimming comes before this, so blanks inside the quotes are kept.
  if (Quoted(value)) value = value.substr(1, value.size() - 2);
  return CutToCharacters(value, kMaxValueChars);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  const std::string text = ReadString(section, key, "");
  int base = 10;
  std::size_t skip = 0;
  // "0x1F" gives 31, while a bare "0x" is tried as decimal and yields def.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    skip = 2;
  } else if (!text.empty() && text[0] == '$') {
    base = 16;
    skip = 1;
  }
  const char* first = text.data() + skip;
  const char* last = text.data() + text.size();
  // from_chars takes a minus sign but no plus.
  if (base == 10 && first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value, base);
  // Trailing characters, as in "12a", and values beyond int give def.
  return ec == std::errc() && end == last && first != last ? value : def;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // Text that is no number, such as "yes", falls back to def too.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& text) {
  // The rest would be read as lines of their own, even as keys or sections.
  const std::string value = text.substr(0, text.find('\n'));
  int sectionEnd;
  const int at = FindKey(lines_, section, key, sectionEnd);
  // ReadString strips one pair of quotes, so a value with its own pair is stored with two and
  // comes back unchanged.
  const bool quote = Quoted(value) || Trim(value) != value;
  const std::string entry = key + "=" + (quote ? "\"" + value + "\"" : value);
  if (at >= 0) {
    lines_[at] = entry;
  } else if (sectionEnd >= 0) {
    lines_.insert(lines_.begin() + sectionEnd, entry);
  } else {
    lines_.push_back("[" + section + "]");
    lines_.push_back(entry);
  }
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::Text() const {
  std::string text;
  for (const auto& line : lines_) text += line + (crlf_ ? "\r\n" : "\n");
  return text;
}

void IniFile::Save() const {
  try {
    WriteFile(path_, Text());
  } catch (const FileWriteError& e) {
    throw std::runtime_error("Unable to write to " + path_ + ": " + e.Reason());
  }
}

}  // namespace korrimet
