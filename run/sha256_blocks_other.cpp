/*
 * Answers null on every call, without asking the processor anything.
 */
#include "run/sha256_blocks.h"

namespace korrimet {

Sha256Compress ProcessorCompress() {
  return nullptr;
}

}  // namespace korrimet
