#pragma once

// The text a window or control holds, read whole whatever its length.
#include <windows.h>

#include <string>

namespace korrimet {

std::wstring WindowText(HWND control);

}  // namespace korrimet
