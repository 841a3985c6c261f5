#include "support/temp_dir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korrimet::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korrimet-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Engine(const std::string& name, const std::string& args) const {
  return ScriptEngine(File(name), "--state '" + File(name + ".state") + "' " + args);
}

int TempDir::Runs(const std::string& name) const {
  return std::atoi(ReadFile(File(name + ".state")).c_str());
}

std::string ScriptEngine(const std::string& path, const std::string& args) {
  std::ofstream(path) << "#!/bin/sh\nexec '" FAKE_ENGINE "' " << args << " \"$@\"\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace korrimet::test
