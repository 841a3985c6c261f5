/*
 * The parts of the test directory that are the same on each platform; an engine and its run count
 * meet in a state file named after the engine.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "text/utf8_path.h"

namespace korrimet::test {

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(Utf8Path(path_), ec);
}

std::string TempDir::File(const std::string& name) const {
  return PathText(Utf8Path(path_) / Utf8Path(name));
}

std::string TempDir::Engine(const std::string& name, const std::string& args) const {
  return ScriptEngine(File(name), "--state \"" + File(name + ".state") + "\" " + args);
}

int TempDir::Runs(const std::string& name) const {
  return std::atoi(ReadFile(File(name + ".state")).c_str());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace korrimet::test
