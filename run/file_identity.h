#pragma once

// Which file an engine build was: its SHA-256, size and modification time, so that a run
// read later, or on another machine, can tell the same build from another one.
#include <cstdint>
#include <optional>
#include <string>

namespace korrimet {

struct FileIdentity {
  std::string sha256;         // lower-case hex
  std::int64_t size = 0;      // bytes
  std::int64_t modified = 0;  // seconds since 1970-01-01 UTC
};

// None when the file cannot be read.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// "2026-12-15T23:59:59Z" for seconds since 1970-01-01 UTC.
std::string IsoUtc(std::int64_t seconds);
// Seconds since 1970-01-01 UTC now.
std::int64_t UtcNow();

}  // namespace korrimet
