/*
 * Moves whole files between disk and memory as raw bytes, without line-end conversion.
 */
#include "report/file_output.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "text/utf8_path.h"

namespace korrimet {

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  if (!out)
    throw std::runtime_error("Cannot create file \"" + path + "\". " + std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so a late failure such as a full disk shows in the
  // check below.
  out.close();
  if (!out) throw std::runtime_error("Cannot write file \"" + path + "\"");
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream bytes;
  // An empty file adds nothing here and gives an empty string, not none.
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace korrimet
