#pragma once

// What the window's dialogs share on Windows: their font, their place, and the modal loop
// that keeps the owner from being used while a dialog is open.
#include <windows.h>

namespace korrimet {

HFONT TahomaFont(int points, int dpi, bool bold = false);

// The outer rectangle of a window of that client size and styles, in the middle of the
// screen's work area.
RECT CentredOnScreen(int clientWidth, int clientHeight, DWORD style, DWORD exStyle);

// Shows dialog over its disabled owner with the focus on focus, and runs the thread's
// messages until open turns false; then destroys the dialog.
void RunModal(HWND dialog, HWND owner, HWND focus, const bool& open);

}  // namespace korrimet
