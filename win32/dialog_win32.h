#pragma once

// What the main window and its dialogs share on Windows: their window class, the object
// each window is made for, their font, their place, and the modal loop that keeps the owner
// from being used while a dialog is open.
#include <windows.h>

namespace korrimet {

// A window class on the face colour with the arrow cursor.
void RegisterWindowClass(const wchar_t* name, WNDPROC proc, HICON icon = nullptr);

// The object that a window was made for (CreateWindowExW's last argument), kept with the
// window from its first message on; null for the messages before.
void* WindowObject(HWND hwnd, UINT message, LPARAM lp);

HFONT TahomaFont(int points, int dpi, bool bold = false);

// The outer rectangle of a window of that client size and styles, in the middle of the
// screen's work area.
RECT CentredOnScreen(int clientWidth, int clientHeight, DWORD style, DWORD exStyle);

// Shows dialog over its disabled owner with the focus on focus, and runs the thread's
// messages until open turns false; then destroys the dialog.
void RunModal(HWND dialog, HWND owner, HWND focus, const bool& open);

}  // namespace korrimet
