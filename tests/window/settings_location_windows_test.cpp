// Where this process keeps its settings on Windows: beside the program when its folder
// takes a file, else under %APPDATA%\korrimet.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "text/utf8_path.h"
#include "window/settings_file.h"

namespace korrimet {
namespace {

TEST(SettingsPath, BesideTheProgramElseInAppData) {
  test::TempDir dir;
  EXPECT_EQ(SettingsPath(dir.File("korrimet.exe")), dir.File("korrimet.ini"));
  // The probe file that tells a writable folder is gone again.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Utf8Path(dir.Path())),
                          std::filesystem::directory_iterator()),
            0);

  ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", L"C:\\roaming"));
  EXPECT_EQ(SettingsPath("C:\\no\\such\\folder\\korrimet.exe"),
            "C:\\roaming\\korrimet\\korrimet.ini");
}

TEST(SettingsPath, NonAsciiFoldersKeepTheirNames) {
  test::TempDir dir;
  const std::string folder = dir.File(
      "\xc3\xa9"
      "checs");  // "échecs"
  std::filesystem::create_directory(Utf8Path(folder));
  const std::string path = SettingsPath(folder + "\\korrimet.exe");
  EXPECT_EQ(path, folder + "\\korrimet.ini");
  Settings settings;
  settings.run.tests = 17;
  SaveSettings(path, settings);
  EXPECT_EQ(LoadSettings(path).run.tests, 17);
}

}  // namespace
}  // namespace korrimet
