#include "run/file_identity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "support/temp_dir.h"

namespace korrimet {
namespace {

std::string Sha256Sum(const std::string& path) {
  std::FILE* pipe = ::popen(("sha256sum '" + path + "'").c_str(), "r");
  char hex[65] = {};
  const std::size_t read = pipe ? std::fread(hex, 1, 64, pipe) : 0;
  if (pipe) ::pclose(pipe);
  return std::string(hex, read);
}

TEST(FileIdentity, ShaSizeAndTimeOfTheFile) {
  test::TempDir dir;
  const std::string path = dir.File("engine");
  std::ofstream(path, std::ios::binary) << std::string(200000, 'x') << "tail\n";
  const auto identity = IdentifyFile(path);
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->sha256, Sha256Sum(path));
  EXPECT_EQ(identity->size, 200005);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(identity->modified, info.st_mtime);
  EXPECT_FALSE(IdentifyFile(dir.File("missing")));
}

TEST(FileIdentity, TimesInIso8601Utc) {
  EXPECT_EQ(IsoUtc(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(IsoUtc(1765843199), "2025-12-15T23:59:59Z");
}

}  // namespace
}  // namespace korrimet
