// Files are replaced whole or not at all.
#include "files/file_output.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

// The names in the folder, so that a test sees a temporary file left behind.
std::vector<std::string> Names(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(dir.Path())))
    names.push_back(PathText(entry.path().filename()));
  // Directory iteration has no set order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileOutput, ReplacesTheFileWholeAndLeavesNothingElse) {
  test::TempDir dir;
  const std::string path = dir.File("K\xC3\xB6nig.json");
  // The long text comes first: if the next write only overwrote the start, the read would show
  // "new" followed by old bytes.
  WriteFile(path, std::string(100000, 'o'));
  WriteFile(path, "new");
  EXPECT_EQ(test::ReadFile(path), "new");
  // Empty text is a valid write and must leave an empty file, not the old one.
  WriteFile(path, "");
  EXPECT_EQ(test::ReadFile(path), "");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"K\xC3\xB6nig.json"});
}

TEST(FileOutput, AFailedWriteNamesTheFileAndTheReasonAndKeepsWhatWasThere) {
  test::TempDir dir;
  // A folder that is not empty takes the name of the second case, so no file can replace it. The
  // first case fails earlier, as its parent folder does not exist.
  std::filesystem::create_directories(Utf8Path(dir.File("BuildScores.CSV/inside")));
  const struct {
    const char* name;  // written in the folder
  } cases[] = {{"missing/BuildScores.CSV"}, {"BuildScores.CSV"}};
  for (const auto& c : cases) {
    const std::string path = dir.File(c.name);
    try {
      WriteFile(path, "x");
      ADD_FAILURE() << c.name;
    } catch (const FileWriteError& e) {
      EXPECT_EQ(e.Path(), path);
      EXPECT_FALSE(e.Reason().empty());
      EXPECT_EQ(std::string(e.what()), path + ": " + e.Reason());
    }
  }
  // The folder in the way must survive with its content, and the listing shows that neither
  // failure left a temporary file.
  EXPECT_TRUE(std::filesystem::is_directory(Utf8Path(dir.File("BuildScores.CSV/inside"))));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"BuildScores.CSV"});
}

TEST(FileOutput, ReadsAtMostWhatIsAskedFor) {
  test::TempDir dir;
  WriteFile(dir.File("a"), "0123456789");
  EXPECT_EQ(ReadFile(dir.File("a"), 4), "0123");
  EXPECT_EQ(ReadFile(dir.File("a")), "0123456789");
  // A missing file gives no value, which differs from the empty text of an empty file.
  EXPECT_FALSE(ReadFile(dir.File("none")));
}

}  // namespace
}  // namespace korrimet
