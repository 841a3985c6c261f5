#pragma once

// SHA-256's compression function over whole 64-byte blocks: written out for any processor,
// and with the processor's own SHA instructions where it has them, which hash an engine of
// 50 MB some eight times faster.
#include <cstddef>
#include <cstdint>

namespace korrimet {

using Sha256Compress = void (*)(std::uint32_t hash[8], const unsigned char* blocks,
                                std::size_t count);

extern const std::uint32_t kSha256Round[64];

void CompressPortable(std::uint32_t hash[8], const unsigned char* blocks, std::size_t count);

// The processor's own instructions; null where it has none.
Sha256Compress ProcessorCompress();

// The fastest of the two on this processor.
Sha256Compress BestCompress();

}  // namespace korrimet
