/*
 * Reads and changes settings directly in the file, with nothing cached: each read parses the file
 * again and each write puts all of it back. Both directions rest on ReadLines for the lines and
 * FindKey for the place of a key. The integer and Boolean methods only convert to or from text and
 * leave the file to ReadString and WriteString.
 */
#include "app/ini_file.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "text/text.h"

namespace korrimet {
namespace {

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

struct Lines {
  std::vector<std::string> lines;
  // One line ending in CR LF is enough to set this, and WriteString then ends every line that way.
  bool crlf = false;
};

Lines ReadLines(const std::string& path) {
  Lines file;
  // Binary mode keeps the '\r' visible to the test below. A file that cannot be opened yields no
  // lines, so reads give their default.
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      file.crlf = true;
    }
    file.lines.push_back(line);
  }
  return file;
}

// "[name]" gives name; any other line gives nothing.
bool SectionName(const std::string& line, std::string& name) {
  const std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  name = Trim(t.substr(1, t.size() - 2));
  return true;
}

// The name ends at the first '=', so "a=b=c" is key a with value "b=c". A line starting with ';'
// is a comment even if it holds a '='.
bool KeyName(const std::string& line, std::string& name) {
  const auto eq = line.find('=');
  if (eq == std::string::npos) return false;
  name = Trim(line.substr(0, eq));
  return !name.empty() && name[0] != ';';
}

// Index of the key's line in the section, or -1; sectionEnd gets the index after the
// section's last key line (-1 when the section is missing).
int FindKey(const std::vector<std::string>& lines, const std::string& section,
            const std::string& key, int& sectionEnd) {
  sectionEnd = -1;
  bool inside = false;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    std::string name;
    if (SectionName(lines[i], name)) {
      inside = SameName(name, section);
      if (inside) sectionEnd = i + 1;
      continue;
    }
    if (!inside) continue;
    // Blank lines do not move the end. For the lines "[A]", "x=1", "" and "[B]", a missing key y
    // of A gets sectionEnd 2, so it is inserted right after x and before the blank line.
    if (!Trim(lines[i]).empty()) sectionEnd = i + 1;
    if (KeyName(lines[i], name) && SameName(name, key)) return i;
  }
  return -1;
}

}  // namespace

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  const Lines file = ReadLines(path_);
  int sectionEnd;
  const int at = FindKey(file.lines, section, key, sectionEnd);
  if (at < 0) return def;
  const std::string& line = file.lines[at];
  std::string value = Trim(line.substr(line.find('=') + 1));
  // The size test keeps a lone quote from being taken as both ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return CutToCharacters(value, kMaxValueChars);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  // The empty default makes a missing key and an empty value alike: neither parses, so both give
  // def.
  const std::string text = ReadString(section, key, "");
  int base = 10;
  std::size_t skip = 0;
  // "0x1F" and "$1F" both give 31. A bare "0x" stays decimal, where the parse stops at the x and
  // def is returned.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    skip = 2;
  } else if (!text.empty() && text[0] == '$') {
    base = 16;
    skip = 1;
  }
  const char* first = text.data() + skip;
  const char* last = text.data() + text.size();
  // from_chars accepts a minus sign but no plus, so the plus is skipped here.
  if (base == 10 && first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value, base);
  // The whole text must be a number that fits an int: "12ab" gives def, not 12.
  return ec == std::errc() && end == last && first != last ? value : def;
}

// Any number but 0 is true; a word such as "yes" is no number and gives def.
bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  Lines file = ReadLines(path_);
  int sectionEnd;
  const int at = FindKey(file.lines, section, key, sectionEnd);
  const std::string entry = key + "=" + value;
  if (at >= 0) {
    // The whole line is replaced, so the key takes on the caller's spelling and quotes around the
    // old value go.
    file.lines[at] = entry;
  } else if (sectionEnd >= 0) {
    file.lines.insert(file.lines.begin() + sectionEnd, entry);
  } else {
    file.lines.push_back("[" + section + "]");
    file.lines.push_back(entry);
  }
  std::ostringstream text;
  for (const auto& line : file.lines) text << line << (file.crlf ? "\r\n" : "\n");
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out << text.str();
  // Closing flushes the buffer, so a write that fails only then still shows in the test below.
  out.close();
  if (!out) throw std::runtime_error("Unable to write to " + path_);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace korrimet
