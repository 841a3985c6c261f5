#pragma once

// The one place where reports become files.
#include <string>
#include <string_view>

namespace korrimet {

// Creates or replaces path with bytes. Throws std::runtime_error naming the file when it
// cannot be created or written.
void WriteFile(const std::string& path, std::string_view bytes);

}  // namespace korrimet
