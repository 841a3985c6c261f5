#pragma once

// The headless runner as a black box: its exit status and what it printed, from a shell in
// a test folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace korrimet {

// The runner's journals stay out of the home folder, also when the tests run by hand.
inline const int kStateAside = ::setenv(
    "XDG_STATE_HOME", (std::filesystem::temp_directory_path() / "korrimet-cli-tests").c_str(), 0);

struct Result {
  int status;
  std::string out, err;
};

class CliTest : public testing::Test {
 protected:
  // env: a command that runs the runner, "env -u NAME" say; runner: which copy of it.
  Result Run(const std::string& args, const std::string& env = "",
             const std::string& runner = KORRIMET_CLI) {
    const std::string command = "cd '" + dir.Path() + "' && LC_ALL=C " + env + " '" + runner +
                                "' " + args + " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    return {WEXITSTATUS(raw), test::ReadFile(dir.File("out.txt")),
            test::ReadFile(dir.File("err.txt"))};
  }

  test::TempDir dir;
};

}  // namespace korrimet
