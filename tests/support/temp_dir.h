#pragma once

// A fresh directory for one test, removed with everything in it afterwards, and engines
// made from the fake engine by small scripts inside it: shell scripts, or .cmd files on
// Windows.
#include <filesystem>
#include <string>

namespace korrimet::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const;

  // An engine named name in this directory that counts its runs, so that successive runs
  // print successive values of the fake engine's lists (args).
  std::string Engine(const std::string& name, const std::string& args) const;
  // How often the engine name has run.
  int Runs(const std::string& name) const;

 private:
  std::string path_;
};

// Makes dir the current directory for as long as it lives.
class CurrentDir {
 public:
  explicit CurrentDir(const std::string& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~CurrentDir() { std::filesystem::current_path(previous_); }
  CurrentDir(const CurrentDir&) = delete;
  CurrentDir& operator=(const CurrentDir&) = delete;

 private:
  std::filesystem::path previous_;
};

// Writes a script at path (with ".cmd" added on Windows) that runs the fake engine with
// args followed by the command line it is given, and returns its path. args is text of the
// script's language; arguments in double quotes read the same in both.
std::string ScriptEngine(const std::string& path, const std::string& args);

// The text of a small file, empty when it is missing.
std::string ReadFile(const std::string& path);

}  // namespace korrimet::test
