/*
 * Reads a file as raw bytes, block by block, up to the caller's limit.
 */
#include "files/file_output.h"

#include <fstream>

#include "text/utf8_path.h"

namespace korrimet {

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char block[1 << 16];
  while (bytes.size() < maxBytes && in) {
    in.read(block, static_cast<std::streamsize>(std::min(sizeof block, maxBytes - bytes.size())));
    bytes.append(block, static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end sets eofbit and failbit but not badbit, so a short last block passes.
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace korrimet
