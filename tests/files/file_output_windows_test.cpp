// A symbolic link on Windows, where the system lets this user make one: the link stays a
// link and the file it leads to is written.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "files/file_output.h"
#include "support/temp_dir.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

TEST(FileOutputLinks, AWriteGoesThroughTheLinkToItsTarget) {
  test::TempDir dir;
  std::filesystem::create_directories(Utf8Path(dir.File("dotfiles")));
  const std::string target = dir.File("dotfiles/korrimet.ini");
  const std::string link = dir.File("korrimet.ini");
  WriteFile(target, "old");
  const std::wstring wideLink = Utf8Path(link).wstring();
  // Wine answers yes and makes none.
  if (!CreateSymbolicLinkW(wideLink.c_str(), Utf8Path(target).wstring().c_str(),
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      GetFileAttributesW(wideLink.c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "this user may not make symbolic links here";
  WriteFile(link, "new");
  EXPECT_EQ(test::ReadFile(target), "new");
  EXPECT_TRUE(GetFileAttributesW(wideLink.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace
}  // namespace korrimet
