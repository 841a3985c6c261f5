#pragma once

// Fixed-width text for the report. Lengths count UTF-16 code units, as the report's
// columns were laid out in them; nothing is ever cut.
#include <string>
#include <string_view>

namespace korrimet {

std::size_t Utf16Length(std::string_view utf8);

std::string PadRight(const std::string& s, char fill, std::size_t width);
std::string PadLeft(const std::string& s, char fill, std::size_t width);
std::string PadRightSpaces(const std::string& s, std::size_t width);

// "No " and "Yes": three characters each, so a column of them stays aligned.
const char* BoolText(bool value);

}  // namespace korrimet
