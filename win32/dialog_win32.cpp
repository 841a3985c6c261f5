/*
 * Holds the setup that windows share and runs a dialog as modal by hand. RunModal closes nothing
 * on its own account: a handler called from its loop must turn the caller's flag false, and only
 * then is the owner enabled again and the dialog destroyed.
 */
#include "win32/dialog_win32.h"

namespace korrimet {

void RegisterWindowClass(const wchar_t* name, WNDPROC proc, HICON icon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = icon;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

void* WindowObject(HWND hwnd, UINT message, LPARAM lp) {
  // Callers must be ready for null, as WM_GETMINMAXINFO can come before this message.
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(
        hwnd, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  return reinterpret_cast<void*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

HFONT TahomaFont(int points, int dpi, bool bold) {
  // A negative height means the characters' own height: 8 points at 96 dpi give 10.67, rounded to
  // -11. The caller owns the font.
  return CreateFontW(-MulDiv(points, dpi, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

RECT CentredOnScreen(int clientWidth, int clientHeight, DWORD style, DWORD exStyle) {
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int left = (work.left + work.right - width) / 2,
            top = (work.top + work.bottom - height) / 2;
  return {left, top, left + width, top + height};
}

void RunModal(HWND dialog, HWND owner, HWND focus, const bool& open) {
  EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(focus);
  MSG message{};
  bool quit = false;
  // The flag is read again before each message, since dispatching one may change it. GetMessageW
  // gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (open && !(quit = GetMessageW(&message, nullptr, 0, 0) <= 0)) {
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner comes back before the dialog goes, so that it keeps the activation.
  EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  // A quit that ended this loop is the program's: the main loop takes it again.
  if (quit) PostQuitMessage(int(message.wParam));
}

}  // namespace korrimet
