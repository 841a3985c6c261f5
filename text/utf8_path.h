#pragma once

// File names as the tool keeps them, UTF-8 text, and as the file system takes them. A
// narrow std::filesystem::path reads its text in the system's code page on some platforms,
// so every conversion goes through here.
#include <filesystem>
#include <string>

namespace korrimet {

std::filesystem::path Utf8Path(const std::string& text);
std::string PathText(const std::filesystem::path& path);

}  // namespace korrimet
