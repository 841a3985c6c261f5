// Where this process keeps its settings, and a folder it cannot write, on Linux.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "support/temp_dir.h"
#include "window/settings_file.h"

namespace korrimet {
namespace {

TEST(SettingsPath, ThisProcessLooksAtTheFolderAndTheEnvironment) {
  test::TempDir dir;
  EXPECT_EQ(SettingsPath(dir.File("korrimet")), dir.File("korrimet.ini"));
  setenv("XDG_CONFIG_HOME", "/x", 1);
  EXPECT_EQ(SettingsPath("/no/such/folder/korrimet"), "/x/korrimet/korrimet.ini");
  unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsSave, AFolderWhereNothingCanBeWrittenIsAnError) {
  // Not even by the superuser.
  EXPECT_THROW(SaveSettings("/proc/self/korrimet.ini", Settings()), std::runtime_error);
}

}  // namespace
}  // namespace korrimet
