// A full disk and a read-only folder, made in a child process: the old file stays whole,
// and the error names it and the system's reason. Symbolic links are written through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <vector>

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

namespace fs = std::filesystem;

// The names in a folder, so that a test sees a temporary file left behind.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A settings file kept elsewhere (a dotfiles folder) and linked: the link stays a link, the
// file it leads to gets the bytes, and no temporary file is left in either folder.
TEST(FileOutputLinks, AWriteGoesThroughTheLinksToTheirTarget) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // link, what it holds
    const char* written;                                     // the file the links lead to
  } cases[] = {
      {"beside", {{"config/korrimet.ini", "korrimet.real"}}, "config/korrimet.real"},
      {"elsewhere", {{"config/korrimet.ini", "../dotfiles/korrimet.ini"}}, "dotfiles/korrimet.ini"},
      {"a chain",
       {{"config/korrimet.ini", "middle.ini"}, {"config/middle.ini", "../dotfiles/korrimet.ini"}},
       "dotfiles/korrimet.ini"},
      {"leading nowhere yet", {{"config/korrimet.ini", "../dotfiles/new.ini"}}, "dotfiles/new.ini"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    fs::create_directories(dir.File("config"));
    fs::create_directories(dir.File("dotfiles"));
    WriteFile(dir.File("dotfiles/korrimet.ini"), "old");
    WriteFile(dir.File("config/korrimet.real"), "old");
    for (const auto& [link, target] : c.links) fs::create_symlink(target, dir.File(link));
    WriteFile(dir.File("config/korrimet.ini"), "new");
    EXPECT_EQ(test::ReadFile(dir.File(c.written)), "new") << c.name;
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir.File(link.first))) << c.name;
    for (const char* folder : {"config", "dotfiles"})
      for (const std::string& name : Names(dir.File(folder)))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.name << ": " << name;
  }
}

// A target that cannot be written is refused with the reason, the link and the old file
// kept: no rename replaces the link or the file.
TEST(FileOutputLinks, ATargetThatCannotBeWrittenIsRefused) {
  const struct {
    const char* name;
    const char* readOnly;  // made read-only before the write
    const char* reason;
  } cases[] = {
      {"a read-only folder", "dotfiles", "Permission denied"},
      {"a read-only file", "dotfiles/korrimet.ini", "Permission denied"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    fs::create_directories(dir.File("dotfiles"));
    const std::string link = dir.File("korrimet.ini");
    WriteFile(dir.File("dotfiles/korrimet.ini"), "old");
    fs::create_symlink("dotfiles/korrimet.ini", link);
    ::chmod(dir.File(c.readOnly).c_str(), 0555);
    const auto end = test::InFaultyChild({-1, true}, [&] {
      try {
        WriteFile(link, "new");
        return 0;
      } catch (const FileWriteError& e) {
        std::printf("%s", e.what());
        return 1;
      }
    });
    ::chmod(dir.File(c.readOnly).c_str(), 0700);
    EXPECT_EQ(end.status, 1) << c.name;
    EXPECT_EQ(end.output, link + ": " + c.reason) << c.name;
    EXPECT_TRUE(fs::is_symlink(link)) << c.name;
    EXPECT_EQ(test::ReadFile(link), "old") << c.name;
    EXPECT_EQ(Names(dir.File("dotfiles")), std::vector<std::string>{"korrimet.ini"}) << c.name;
  }
}

}  // namespace
}  // namespace korrimet
