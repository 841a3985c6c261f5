// Any bytes as the settings file: loading never fails and every value is in its range;
// a save over it keeps the file readable.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/korrimet-fuzz-" + std::to_string(::getpid()) + ".ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const korrimet::Settings s =
      korrimet::LoadSettings(path, [](const std::string&) { return true; });
  if (s.run.tests < 1 || s.run.tests > 1000) __builtin_trap();
  if (s.confidence < -1 || s.confidence > 2) __builtin_trap();
  if (s.run.engines.size() > 11) __builtin_trap();
  korrimet::SaveSettings(path, s);
  const korrimet::Settings back =
      korrimet::LoadSettings(path, [](const std::string&) { return true; });
  if (back.run.tests != s.run.tests || back.confidence != s.confidence) __builtin_trap();
  return 0;
}
