/*
 * Pads UTF-8 text to a width counted in UTF-16 units, so the fill does not depend on the byte
 * length.
 */
#include "report/text_pad.h"

namespace korrimet {

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  // The bytes must be unsigned, or the test against 0xF0 would fail where char is signed. A
  // two-byte "é" counts 1, a four-byte emoji 1 + 1 = 2.
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++units;  // a character starts here
    if (c >= 0xF0) ++units;           // beyond the basic plane: a surrogate pair
  }
  return units;
}

std::string PadRight(const std::string& s, char fill, std::size_t width) {
  const std::size_t length = Utf16Length(s);
  // Comparing before subtracting keeps the unsigned width - length from wrapping round when s is
  // already wider.
  return length < width ? s + std::string(width - length, fill) : s;
}

std::string PadLeft(const std::string& s, char fill, std::size_t width) {
  const std::size_t length = Utf16Length(s);
  return length < width ? std::string(width - length, fill) + s : s;
}

std::string PadRightSpaces(const std::string& s, std::size_t width) {
  return PadRight(s, ' ', width);
}

const char* BoolText(bool value) {
  return value ? "Yes" : "No ";
}

}  // namespace korrimet
