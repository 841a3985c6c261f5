// SHA-256 of our own rather than libcrypto's, whose loading alone cost the runner more
// start-up time than the rest of its libraries.
#include <algorithm>
#include <cstring>

#include "run/sha256.h"
#include "run/sha256_blocks.h"

namespace korrimet {

struct Sha256::State {
  std::uint32_t hash[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  unsigned char block[64] = {};
  std::size_t used = 0;      // bytes of block filled
  std::uint64_t length = 0;  // bytes hashed in all
  Sha256Compress compress = BestCompress();
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

// Whole blocks are hashed where they lie; only the pieces around them are copied.
void Sha256::Update(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  State& s = *state_;
  if (size == 0) return;
  s.length += size;
  if (s.used > 0) {
    const std::size_t take = std::min(size, sizeof s.block - s.used);
    std::memcpy(s.block + s.used, bytes, take);
    s.used += take;
    bytes += take;
    size -= take;
    if (s.used < sizeof s.block) return;
    s.compress(s.hash, s.block, 1);
    s.used = 0;
  }
  const std::size_t whole = size / sizeof s.block;
  s.compress(s.hash, bytes, whole);
  bytes += whole * sizeof s.block;
  size -= whole * sizeof s.block;
  std::memcpy(s.block, bytes, size);
  s.used = size;
}

Sha256::Digest Sha256::Finish() {
  State& s = *state_;
  const std::uint64_t bits = s.length * 8;
  s.block[s.used++] = 0x80;
  if (s.used > 56) {
    std::memset(s.block + s.used, 0, sizeof s.block - s.used);
    s.compress(s.hash, s.block, 1);
    s.used = 0;
  }
  std::memset(s.block + s.used, 0, 56 - s.used);
  for (int i = 0; i < 8; ++i) s.block[56 + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
  s.compress(s.hash, s.block, 1);
  Digest digest{};
  for (int i = 0; i < 32; ++i)
    digest[i] = static_cast<unsigned char>(s.hash[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

}  // namespace korrimet
