#pragma once

// The one place where reports become files, and where documents are read back.
#include <optional>
#include <string>
#include <string_view>

namespace korrimet {

// Creates or replaces path with bytes. Throws std::runtime_error naming the file when it
// cannot be created or written.
void WriteFile(const std::string& path, std::string_view bytes);

// The bytes of the file at path; none when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace korrimet
