/*
 * Passes the bytes through std::u8string, which std::filesystem takes as UTF-8 whatever the
 * system's code page.
 */
#include "text/utf8_path.h"

namespace korrimet {

std::filesystem::path Utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace korrimet
