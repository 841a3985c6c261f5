/*
 * Reads files and folders below root_, which is put before the path as plain text, so a path
 * brings its own leading slash.
 */
#include "run/system_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "text/text.h"

namespace korrimet {

std::string SystemFiles::Read(const std::string& path) const {
  std::ifstream in(root_ + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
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
