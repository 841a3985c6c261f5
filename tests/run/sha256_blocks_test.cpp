#include "run/sha256_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korrimet {
namespace {

// The processor's instructions against the written-out rounds, over runs of blocks whose
// words take every bit pattern's share, so that a wrong lane or schedule step shows.
TEST(Sha256Blocks, TheProcessorsInstructionsHashAsTheRoundsWrittenOut) {
  const Sha256Compress processor = ProcessorCompress();
  if (!processor) GTEST_SKIP() << "this processor has no SHA instructions";
  std::vector<unsigned char> bytes(64 * 37);
  std::uint32_t x = 2463534242u;
  for (unsigned char& b : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<unsigned char>(x);
  }
  for (std::size_t blocks : {1, 2, 37}) {
    std::uint32_t ours[8], theirs[8];
    for (int i = 0; i < 8; ++i) ours[i] = theirs[i] = 0x01020304u * (i + 1);
    CompressPortable(ours, bytes.data(), blocks);
    processor(theirs, bytes.data(), blocks);
    EXPECT_TRUE(std::equal(ours, ours + 8, theirs)) << blocks << " blocks";
  }
  EXPECT_EQ(BestCompress(), processor);
}

}  // namespace
}  // namespace korrimet
