/*
 * Identifies a file by running its whole content through SHA-256 and adding size and modification
 * time, and supplies the UTC clock and its text form. The first step that fails makes the identity
 * none, so a caller gets no half-filled one.
 */
#include "run/file_identity.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "run/sha256.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

std::optional<std::string> Sha256Hex(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 hash;
  char buffer[1 << 16];
  // The last read usually falls short and fails, yet gcount still holds its bytes. A file of 70000
  // bytes gives 65536, then 4464, and the next pass gets 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    hash.Update(buffer, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : hash.Finish()) {
    text += hex[byte >> 4];
    text += hex[byte & 15];
  }
  return text;
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& file) {
  const std::filesystem::path path = Utf8Path(file);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  const auto sha256 = Sha256Hex(path);
  if (!sha256) return std::nullopt;
  // The file clock may count from another epoch, so the time is converted before its seconds are
  // taken.
  const auto utc = std::chrono::file_clock::to_sys(written);
  return FileIdentity{
      *sha256, static_cast<std::int64_t>(size),
      std::chrono::duration_cast<std::chrono::seconds>(utc.time_since_epoch()).count()};
}

std::int64_t UtcNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string IsoUtc(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds t{std::chrono::seconds(seconds)};
  // Rounding down keeps the time of day positive before 1970: -1 gives 1969-12-31T23:59:59Z.
  const sys_days days = floor<std::chrono::days>(t);
  const year_month_day date{days};
  const hh_mm_ss time{t - days};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), long(time.hours().count()),
                long(time.minutes().count()), long(time.seconds().count()));
  return text;
}

}  // namespace korrimet
