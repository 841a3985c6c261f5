/*
 * Splits every path into parts, then lengthens each name from the end until no different path
 * shares that tail. Each name is checked against the whole list, so adding a path can change the
 * others' names.
 */
#include "text/display_names.h"

#include <algorithm>

namespace korrimet {
namespace {

// Separators at either end or in a row add no empty parts: "/a//b/" gives "a" and "b".
std::vector<std::string> Parts(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c != '/' && c != '\\') {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(part);
      part.clear();
    }
  }
  // A path without parts, such as "/", still yields one empty part.
  if (!part.empty() || parts.empty()) parts.push_back(part);
  return parts;
}

// The last `count` parts, joined by '/'; the whole path when it has no more parts.
std::string Tail(const std::vector<std::string>& parts, std::size_t count) {
  std::string tail;
  for (std::size_t i = parts.size() - std::min(count, parts.size()); i < parts.size(); ++i)
    tail += (tail.empty() ? "" : "/") + parts[i];
  return tail;
}

}  // namespace

std::vector<std::string> DisplayNames(const std::vector<std::string>& paths) {
  std::vector<std::vector<std::string>> parts;
  for (const std::string& path : paths) parts.push_back(Parts(path));
  std::vector<std::string> names;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::size_t count = 1;
    // Equal paths are skipped, as no longer tail could separate them; the number added below does.
    const auto clashes = [&](std::size_t n) {
      for (std::size_t j = 0; j < paths.size(); ++j)
        if (paths[j] != paths[i] && Tail(parts[j], n) == Tail(parts[i], n)) return true;
      return false;
    };
    while (count < parts[i].size() && clashes(count)) ++count;
    // Paths that differ only in their separators keep their whole text.
    std::string name = clashes(count) ? paths[i] : Tail(parts[i], count);
    // Counts only earlier copies: the third listing finds two and gets " (3)".
    const auto copies = std::count(paths.begin(), paths.begin() + static_cast<long>(i), paths[i]);
    if (copies > 0) name += " (" + std::to_string(copies + 1) + ")";
    names.push_back(name);
  }
  return names;
}

}  // namespace korrimet
