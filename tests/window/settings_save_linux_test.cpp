// Saves that the system refuses, on Linux: a file where the folder would be, a full disk,
// a read-only folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/fault_child_linux.h"
#include "support/temp_dir.h"
#include "window/settings_file.h"

namespace korrimet {
namespace {

using test::ReadFile;
using test::TempDir;

class SettingsSaveTest : public testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.File("korrimet.ini");
};

TEST_F(SettingsSaveTest, UnwritableFileStopsTheSave) {
  std::ofstream(dir.File("sub")) << "a file where the folder would be";
  const std::string inDirectory = dir.File("sub") + "/korrimet.ini";
  try {
    SaveSettings(inDirectory, Settings());
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), "Unable to write to " + inDirectory + ": Not a directory");
  }
}

// A full disk or a read-only folder at the save: the old file is whole and the error says
// why; a folder removed since the start is made again.
TEST_F(SettingsSaveTest, FaultsAtTheSaveKeepTheOldFile) {
  const std::string old = "[Options]\nCommandLine=bench old\nEngine1=/e/a\n[Mine]\nX=1\n";
  Settings s;
  s.run.commandLine = std::string(1000, 'c');
  const struct {
    const char* name;
    test::Faults faults;
    const char* reason;
  } cases[] = {
      {"full disk", {200, false}, "File too large"},
      {"read-only folder", {-1, true}, "Permission denied"},
  };
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary) << old;
    if (c.faults.obeyAccessRights) ::chmod(dir.Path().c_str(), 0555);
    const auto end = test::InFaultyChild(c.faults, [&] {
      try {
        SaveSettings(path, s);
        return 0;
      } catch (const std::runtime_error& e) {
        std::printf("%s", e.what());
        return 1;
      }
    });
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(end.status, 1) << c.name;
    EXPECT_EQ(end.output, "Unable to write to " + path + ": " + c.reason) << c.name;
    EXPECT_EQ(ReadFile(path), old) << c.name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << c.name;
  }
  const std::string folder = dir.File("config/korrimet");
  std::filesystem::create_directories(folder);
  std::filesystem::remove_all(dir.File("config"));
  SaveSettings(folder + "/korrimet.ini", s);
  EXPECT_EQ(LoadSettings(folder + "/korrimet.ini").run.commandLine, s.run.commandLine);
}

}  // namespace
}  // namespace korrimet
