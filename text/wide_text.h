#pragma once

// UTF-8 text to and from the UTF-16 that the Windows API takes. Invalid sequences become
// U+FFFD.
#include <string>
#include <string_view>

namespace korrimet {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The system's text for an error code of GetLastError.
std::string SystemMessage(unsigned long error);

}  // namespace korrimet
