// korrimet.exe: the desktop window on Windows.
#include <windows.h>
// These build on windows.h.
#include <commctrl.h>
#include <objbase.h>

#include "machine/version_info.h"
#include "win32/add_engines_dlg_win32.h"
#include "win32/main_window_win32.h"
#include "window/settings_file.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                     ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS |
                                                     ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // The file chooser and the imaging component are COM objects of this thread.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  int status = 1;
  {
    // Declared before the window that is given it, so it is destroyed after that window.
    korrimet::TAddEnginesDlg engines;
    korrimet::TForm1 window(engines, korrimet::SettingsPath(korrimet::OwnExecutablePath()));
    if (window.Create(instance, show)) {
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The window's own keys come first, then dialog keys such as Tab; a message that either
        // has taken must not be dispatched again.
        if (window.TranslateKeys(message) || IsDialogMessageW(window.Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      status = 0;
    }
  }
  // The block has ended, so the window and the dialog are gone before COM is. Only a successful
  // start is paired with this call.
  if (com) CoUninitialize();
  return status;
}
