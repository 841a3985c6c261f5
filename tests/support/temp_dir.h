#pragma once

// A fresh directory for one test, removed with everything in it afterwards, and engines
// made from the fake engine by small scripts inside it.
#include <string>

namespace korrimet::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes an executable script at path that runs the fake engine with args (shell text)
// followed by the command line it is given.
std::string ScriptEngine(const std::string& path, const std::string& args);

// The text of a small file, empty when it is missing.
std::string ReadFile(const std::string& path);

}  // namespace korrimet::test
