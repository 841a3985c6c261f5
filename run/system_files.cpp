#include "run/system_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "text/text.h"

namespace korrimet {

// With the C library's files rather than streams, which cost several times as much to open:
// a run reads some fifty of these files as it begins and ends.
std::string SystemFiles::Read(const std::string& path) const {
  std::FILE* file = std::fopen((root_ + path).c_str(), "rb");
  if (!file) return "";
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

std::string SystemFiles::Value(const std::string& path) const {
  return Trim(Read(path));
}

std::vector<std::string> SystemFiles::List(const std::string& folder) const {
  std::vector<std::string> names;
  // With an error code, a folder that cannot be opened yields no entries instead of throwing.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root_ + folder, ec))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace korrimet
