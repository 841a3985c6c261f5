#pragma once

// The system's own files (/proc, /sys, /etc), read below a root so that tests can give a
// small tree of their own.
#include <string>
#include <vector>

namespace korrimet {

class SystemFiles {
 public:
  explicit SystemFiles(std::string root = "") : root_(std::move(root)) {}

  // The file's text, empty when it cannot be read.
  std::string Read(const std::string& path) const;
  // The same without leading and trailing blanks and line breaks.
  std::string Value(const std::string& path) const;
  // The names in a folder, sorted; empty when it cannot be read.
  std::vector<std::string> List(const std::string& folder) const;
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace korrimet
