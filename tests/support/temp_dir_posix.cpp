/*
 * Makes the temporary directory and the engine scripts with POSIX calls and the shell.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/temp_dir.h"

namespace korrimet::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korrimet-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

std::string ScriptEngine(const std::string& path, const std::string& args) {
  std::ofstream(path) << "#!/bin/sh\nexec '" FAKE_ENGINE "' " << args << " \"$@\"\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

}  // namespace korrimet::test
