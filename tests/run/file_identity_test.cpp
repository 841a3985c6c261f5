/*
 * Writes files with known bytes and a fixed modification time and checks the SHA-256, size and
 * time that IdentifyFile reports for them. The hash is also tested alone, by feeding Sha256 the
 * same bytes whole and in pieces, and IsoUtc is checked on known seconds since 1970.
 */
#include "run/file_identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "run/sha256.h"
#include "support/temp_dir.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

constexpr std::int64_t kWritten = 1765843199;  // 2025-12-15T23:59:59Z

std::string Write(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement. The time has to be set after that,
  // as a later write would change it again.
  std::ofstream(Utf8Path(path), std::ios::binary) << bytes;
  const std::chrono::sys_seconds written{std::chrono::seconds(kWritten)};
  // The file clock may count from another epoch than the system clock, hence the conversion.
  std::filesystem::last_write_time(Utf8Path(path), std::chrono::file_clock::from_sys(written));
  return path;
}

// The standard's own examples; a million bytes cross the reading buffer many times.
TEST(FileIdentity, ShaSizeAndTimeOfTheFile) {
  test::TempDir dir;
  const struct {
    std::string name, bytes, sha256;
  } cases[] = {
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      // 56 bytes: the length no longer fits the last block, so padding takes one more.
      {"two-blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"moteur-\xc3\xa9t\xc3\xa9", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto identity = IdentifyFile(Write(dir.File(c.name), c.bytes));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->sha256, c.sha256);
    EXPECT_EQ(identity->size, static_cast<std::int64_t>(c.bytes.size()));
    EXPECT_EQ(identity->modified, kWritten);
  }
  EXPECT_FALSE(IdentifyFile(dir.File("missing")));
}

// However the bytes come in, the digest is the same: pieces that straddle a block's end.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string bytes;
  // 7 is odd, so the 200 values are all different modulo 256, and a byte lost or misplaced changes
  // the input.
  for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i * 7);
  // Padding takes at least 9 bytes, so 55 still fits one block of 64 and 56 needs a second; 119
  // and 120 are the same edge one block on. Length 0 calls Finish on pieces without any Update.
  for (std::size_t length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 200}) {
    Sha256 whole;
    whole.Update(bytes.data(), length);
    const Sha256::Digest expected = whole.Finish();
    for (std::size_t piece : {1, 7, 64}) {
      Sha256 pieces;
      for (std::size_t at = 0; at < length; at += piece)
        pieces.Update(bytes.data() + at, std::min(piece, length - at));
      EXPECT_EQ(pieces.Finish(), expected) << length << " in pieces of " << piece;
    }
  }
}

TEST(FileIdentity, TimesInIso8601Utc) {
  EXPECT_EQ(IsoUtc(0), "1970-01-01T00:00:00Z");
  // The last second of a day, so one second too many would change the date as well.
  EXPECT_EQ(IsoUtc(kWritten), "2025-12-15T23:59:59Z");
}

}  // namespace
}  // namespace korrimet
