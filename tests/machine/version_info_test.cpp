/*
 * Checks that version details can be read from the built command-line program, and that files
 * without a version table give empty text rather than an error.
 */
#include "machine/version_info.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

TEST(VersionInfo, ReadsTheTableEmbeddedInTheRunner) {
  EXPECT_EQ(GetFileVersion(KORRIMET_CLI), KORRIMET_VERSION);
  EXPECT_EQ(GetVersionInfoString(KORRIMET_CLI, 7), "Korrimet");
  // An id without a text gives an empty string.
  EXPECT_EQ(GetVersionInfoString(KORRIMET_CLI, 4), "");
  EXPECT_EQ(GetVersionInfoString(KORRIMET_CLI, 10), "");
}

TEST(VersionInfo, FileWithoutTableGivesEmptyText) {
  EXPECT_EQ(GetFileVersion(OwnExecutablePath()), "");  // the test program has none
  EXPECT_EQ(GetFileVersion("/etc/hostname"), "");
  EXPECT_EQ(GetFileVersion("/no/such/file"), "");
}

}  // namespace
}  // namespace korrimet
