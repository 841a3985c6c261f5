#include "report/file_output.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "text/utf8_path.h"

namespace korrimet {

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  if (!out)
    throw std::runtime_error("Cannot create file \"" + path + "\". " + std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("Cannot write file \"" + path + "\"");
}

}  // namespace korrimet
