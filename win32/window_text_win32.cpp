/*
 * Sizes the buffer for the text plus its closing null, then cuts it to the count copied.
 */
#include "win32/window_text_win32.h"

namespace korrimet {

std::wstring WindowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), int(text.size()))));
  return text;
}

}  // namespace korrimet
