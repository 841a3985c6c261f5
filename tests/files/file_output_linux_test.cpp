// A full disk and a read-only folder, made in a child process: the old file stays whole,
// and the error names it and the system's reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "files/file_output.h"
#include "support/fault_child_linux.h"
#include "support/temp_dir.h"

namespace korrimet {
namespace {

using test::Faults;

TEST(FileOutputFaults, TheOldFileSurvivesAFullDiskAndAReadOnlyFolder) {
  const struct {
    const char* name;
    Faults faults;
    const char* reason;
  } cases[] = {
      {"full disk", {1000, false}, "File too large"},
      {"read-only folder", {-1, true}, "Permission denied"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string path = dir.File("run.json");
    const std::string old(800, 'o');
    WriteFile(path, old);
    if (c.faults.obeyAccessRights) ::chmod(dir.Path().c_str(), 0555);
    const auto end = test::InFaultyChild(c.faults, [&] {
      try {
        WriteFile(path, std::string(5000, 'n'));
        return 0;
      } catch (const FileWriteError& e) {
        std::printf("%s", e.what());
        return 1;
      }
    });
    ::chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(end.status, 1) << c.name;
    EXPECT_EQ(end.output, path + ": " + c.reason) << c.name;
    EXPECT_EQ(test::ReadFile(path), old) << c.name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << c.name;
  }
}

TEST(FileOutputFaults, AReplacedFileKeepsItsAccessRights) {
  test::TempDir dir;
  const std::string path = dir.File("BuildScores.CSV");
  WriteFile(path, "old");
  ::chmod(path.c_str(), 0640);
  WriteFile(path, "new");
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace korrimet
