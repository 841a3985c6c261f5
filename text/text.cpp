/*
 * Trims ASCII whitespace through a view, and shortens UTF-8 text by counting each character's
 * first byte.
 */
#include "text/text.h"

namespace korrimet {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Trim(std::string_view text) {
  return std::string(Trimmed(text));
}

std::string CutToCharacters(std::string text, std::size_t max) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    // The cut falls where the character after the last allowed one starts: "aéb" with max 2 ends
    // at byte 3.
    if (chars++ == max) {
      text.resize(i);
      break;
    }
  }
  return text;
}

}  // namespace korrimet
