#pragma once

// Small helpers for UTF-8 text.
#include <string>
#include <string_view>

namespace korrimet {

// text without leading and trailing blanks, tabs and line breaks.
std::string Trim(std::string_view text);
// The same, as a view into text, for scans that should not allocate.
std::string_view Trimmed(std::string_view text);

// text cut after max characters, never inside one.
std::string CutToCharacters(std::string text, std::size_t max);

}  // namespace korrimet
