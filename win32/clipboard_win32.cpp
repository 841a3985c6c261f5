/*
 * Copies the caller's bytes into a movable global block and offers that block to the clipboard.
 * Text and picture differ only in format and size, and a failed step is thrown as a runtime_error.
 */
#include "win32/clipboard_win32.h"

#include <cstring>
#include <stdexcept>

#include "text/wide_text.h"

namespace korrimet {
namespace {

void Put(HWND owner, UINT format, const void* data, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) throw std::runtime_error("Out of memory for the clipboard");
  std::memcpy(GlobalLock(memory), data, size);
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    throw std::runtime_error("Cannot open clipboard");
  }
  // Once given, the memory is the clipboard's.
  const bool given = EmptyClipboard() && SetClipboardData(format, memory);
  CloseClipboard();
  // A failed hand-over leaves the block ours, so it is freed here.
  if (!given) {
    GlobalFree(memory);
    throw std::runtime_error("Cannot put the report on the clipboard");
  }
}

}  // namespace

void PutClipboardText(HWND owner, const std::string& text) {
  const std::wstring wide = Widen(text);
  // The size counts the closing zero: "ab" takes 3 units.
  Put(owner, CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

void PutClipboardPicture(HWND owner, const std::string& dib) {
  Put(owner, CF_DIB, dib.data(), dib.size());
}

}  // namespace korrimet
