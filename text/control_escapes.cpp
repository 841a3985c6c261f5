#include "text/control_escapes.h"

namespace korrimet {
namespace {

std::string Hex(unsigned char c) {
  constexpr const char* kDigits = "0123456789abcdef";
  return {kDigits[c >> 4], kDigits[c & 0xF]};
}

// Whether the two bytes at text[i] are a C1 control in UTF-8: 0xC2 then 0x80 to 0x9F.
bool C1At(std::string_view text, std::size_t i) {
  if (i + 1 >= text.size() || static_cast<unsigned char>(text[i]) != 0xC2) return false;
  const auto next = static_cast<unsigned char>(text[i + 1]);
  return next >= 0x80 && next <= 0x9F;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      shown += "\\x" + Hex(c);
    } else if (C1At(text, i)) {
      shown += "\\u00" + Hex(static_cast<unsigned char>(text[++i]));
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace korrimet
