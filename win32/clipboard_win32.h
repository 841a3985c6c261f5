#pragma once

// The reports on Windows' clipboard: the text as CF_UNICODETEXT, the picture as CF_DIB.
// Each replaces what the clipboard held; a clipboard that cannot be opened is an error.
#include <windows.h>

#include <string>

namespace korrimet {

void PutClipboardText(HWND owner, const std::string& text);
// dib: a BITMAPINFOHEADER and its pixel rows, as DibBytes makes them.
void PutClipboardPicture(HWND owner, const std::string& dib);

}  // namespace korrimet
