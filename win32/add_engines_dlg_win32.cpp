/*
 * Shows a modal dialog in which the user adds engines, deletes them or makes one the control. The
 * engines live in list_, and the list box is only a view of it: each command changes list_ first
 * and then refills the box through ShowList. Commands from the buttons, the context menu and the
 * Del key meet in the same click methods, by way of Handle or ListProc. ShowModal builds the
 * window and its controls anew at each opening, while list_ and the menu last as long as the
 * object. Closing only clears open_.
 */
#include "win32/add_engines_dlg_win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include "text/wide_text.h"
#include "win32/dialog_win32.h"

namespace korrimet {
namespace {

constexpr const wchar_t* kClassName = L"KorrimetEnginesDialog";

// Numbered from 100 to stay clear of the system's own small ids such as IDCANCEL, which reach the
// same switch in Handle.
enum ControlId { kList = 100, kAdd, kClose, kDelete, kSetControl };

constexpr UINT kSizeChooser = WM_APP + 1;

// The chooser opens at the size both windows give it, or as near as it goes: the system's
// chooser lays out its controls anew only once it is set up, and is never narrower than it
// first was. So the size waits until then.
UINT_PTR CALLBACK ChooserHook(HWND hook, UINT message, WPARAM, LPARAM lp) {
  // Posted rather than sent, so the resizing runs only after the chooser has finished handling
  // this notification.
  if (message == WM_NOTIFY && reinterpret_cast<OFNOTIFYW*>(lp)->hdr.code == CDN_INITDONE)
    PostMessageW(hook, kSizeChooser, 0, 0);
  if (message != kSizeChooser) return 0;
  // With an Explorer-style chooser the hook gets a child dialog; the chooser window itself is its
  // parent.
  const HWND chooser = GetParent(hook);
  HDC dc = GetDC(chooser);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(chooser, dc);
  SetWindowPos(chooser, nullptr, 0, 0, MulDiv(kChooserWidth, dpi, 96),
               MulDiv(kChooserHeight, dpi, 96), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

}  // namespace

std::vector<std::string> ChooseExecutables(HWND owner) {
  // One buffer takes the folder and all chosen names together, so it is far larger than a single
  // path. It starts zeroed because the chooser reads it as the initial file name.
  std::wstring names(64 * 1024, L'\0');
  OPENFILENAMEW chooser{};
  chooser.lStructSize = sizeof chooser;
  chooser.hwndOwner = owner;
  chooser.lpstrFilter = L"Executable Files (*.exe)\0*.exe\0";
  chooser.lpstrFile = names.data();
  chooser.nMaxFile = DWORD(names.size());
  chooser.lpstrDefExt = L"exe";
  // OFN_EXPLORER gives the null-separated names split below, OFN_ENABLEHOOK makes lpfnHook count,
  // and OFN_NOCHANGEDIR keeps the process's current directory as it was.
  chooser.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                  OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
  chooser.lpfnHook = ChooserHook;
  // False on cancel and also on failure, such as a selection too long for the buffer; both give an
  // empty result.
  if (!GetOpenFileNameW(&chooser)) return {};
  // One file: its full path. Several: the folder, then each name, each ending in a null.
  std::vector<std::wstring> parts;
  // An empty string ends the walk. A buffer of C:\e, a.exe and b.exe yields three parts, and so
  // the two files C:\e\a.exe and C:\e\b.exe.
  for (const wchar_t* part = names.c_str(); *part; part += wcslen(part) + 1)
    parts.emplace_back(part);
  std::vector<std::string> files;
  if (parts.size() == 1) return {Narrow(parts[0])};
  std::wstring folder = parts[0];
  // The root of a drive already ends in a backslash, as in C:\, while other folders do not.
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  for (std::size_t i = 1; i < parts.size(); ++i) files.push_back(Narrow(folder + parts[i]));
  return files;
}

TAddEnginesDlg::TAddEnginesDlg() : chooseFiles(ChooseExecutables) {}

TAddEnginesDlg::~TAddEnginesDlg() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (menu_) DestroyMenu(menu_);
  for (HFONT font : {font_, listFont_})
    if (font) DeleteObject(font);
}

// Sizes are given for 96 dpi and scaled to dpi. The engines of the last opening are carried over
// into a list made with the present MaxEngines.
void TAddEnginesDlg::ShowModal(HWND owner, int dpi) {
  dpi_ = dpi;
  list_ = EngineList(list_.Engines(), MaxEngines);
  RegisterWindowClass(kClassName, WindowProc);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  const RECT place = CentredOnScreen(MulDiv(772, dpi, 96), MulDiv(230, dpi, 96), style, exStyle);
  hwnd_ = CreateWindowExW(exStyle, kClassName, L"Select Engines for Testing", style, place.left,
                          place.top, place.right - place.left, place.bottom - place.top, owner,
                          nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) return;
  CreateControls();
  FormShow();
  // Set before RunModal, which is handed the flag; Handle clears it on Close, Esc or WM_CLOSE.
  open_ = true;
  RunModal(hwnd_, owner, EnginesLstBx, open_);
  // Forgets the handle so that the destructor does not pass it to DestroyWindow.
  hwnd_ = nullptr;
}

void TAddEnginesDlg::CreateControls() {
  // MulDiv rounds to the nearest pixel: at 144 dpi a width of 75 is 112.5 and becomes 113.
  const auto scale = [this](int pixels) { return MulDiv(pixels, dpi_, 96); };
  const auto make = [&](const wchar_t* kind, const wchar_t* text, DWORD style, int id, int x, int y,
                        int w, int h) {
    return CreateWindowExW(
        0, kind, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, scale(x), scale(y), scale(w),
        scale(h), hwnd_, reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
  };
  EnginesLstBx = make(
      WC_LISTBOXW, L"",
      WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
      kList, 8, 8, 756, 184);
  AddEnginesBtn = make(WC_BUTTONW, L"Add Engines", 0, kAdd, 8, 199, 75, 25);
  CloseBtn = make(WC_BUTTONW, L"Close", 0, kClose, 104, 199, 75, 25);
  // Routes the list's messages through ListProc first, which needs this object to outlive the list
  // box.
  SetWindowSubclass(EnginesLstBx, ListProc, 0, reinterpret_cast<DWORD_PTR>(this));
  // The fonts of an earlier opening may be of another dpi, so they are replaced. The menu does not
  // depend on dpi and is made once.
  for (HFONT font : {font_, listFont_})
    if (font) DeleteObject(font);
  font_ = TahomaFont(8, dpi_);
  listFont_ = TahomaFont(10, dpi_);
  SendMessageW(EnginesLstBx, WM_SETFONT, WPARAM(listFont_), FALSE);
  SendMessageW(AddEnginesBtn, WM_SETFONT, WPARAM(font_), FALSE);
  SendMessageW(CloseBtn, WM_SETFONT, WPARAM(font_), FALSE);
  if (!menu_) {
    menu_ = CreatePopupMenu();
    AppendMenuW(menu_, MF_STRING, kDelete, L"Delete engine (Del)");
    AppendMenuW(menu_, MF_STRING, kSetControl, L"Set as control (base engine)");
  }
}

void TAddEnginesDlg::FormShow() {
  ShowList();
  UpdateAddButton();
}

void TAddEnginesDlg::ShowList() {
  // Read before the reset, which loses the caret along with the entries.
  const int caret = ListBox_GetCaretIndex(EnginesLstBx);
  // Drawing is held back while the box is refilled, to avoid flicker; the end of the method turns
  // it on again and repaints.
  SendMessageW(EnginesLstBx, WM_SETREDRAW, FALSE, 0);
  ListBox_ResetContent(EnginesLstBx);
  // The widest path sets how far the list scrolls sideways.
  HDC dc = GetDC(EnginesLstBx);
  // Text is measured in the font selected into dc, so the list's own font goes in first; the
  // previous one is put back before dc is released.
  HGDIOBJ previous = SelectObject(dc, listFont_);
  int widest = 0;
  for (const std::string& label : list_.Labels()) {
    const std::wstring text = Widen(label);
    ListBox_AddString(EnginesLstBx, text.c_str());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    widest = std::max<int>(widest, size.cx);
  }
  SelectObject(dc, previous);
  ReleaseDC(EnginesLstBx, dc);
  ListBox_SetHorizontalExtent(EnginesLstBx, widest + MulDiv(8, dpi_, 96));
  // After a deletion the old caret may lie past the end, and is then not restored.
  if (caret >= 0 && caret < int(list_.Engines().size())) ListBox_SetCaretIndex(EnginesLstBx, caret);
  SendMessageW(EnginesLstBx, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(EnginesLstBx, nullptr, TRUE);
}

void TAddEnginesDlg::UpdateAddButton() {
  EnableWindow(AddEnginesBtn, list_.CanAdd());
}

void TAddEnginesDlg::AddEnginesBtnClick() {
  list_.Add(chooseFiles(hwnd_));
  ShowList();
  UpdateAddButton();
}

void TAddEnginesDlg::Deleteengine1Click() {
  std::vector<int> selected;
  // All selected rows are gathered before Delete, since ShowList empties the box. The test for > 0
  // also leaves out LB_ERR, which is -1.
  for (int i = 0; i < ListBox_GetCount(EnginesLstBx); ++i)
    if (ListBox_GetSel(EnginesLstBx, i) > 0) selected.push_back(i);
  list_.Delete(selected);
  ShowList();
  UpdateAddButton();
}

void TAddEnginesDlg::Setascontrolbaseengine1Click() {
  // Goes by the focused entry, not the selection, which may hold several rows.
  list_.SetAsControl(ListBox_GetCaretIndex(EnginesLstBx));
  ShowList();
}

LRESULT CALLBACK TAddEnginesDlg::WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<TAddEnginesDlg*>(WindowObject(hwnd, message, lp));
  // Messages for which no object is found get the default handling. The handle is stored here
  // because messages already arrive while CreateWindowExW is running, before ShowModal has its
  // result.
  if (!self) return DefWindowProcW(hwnd, message, wp, lp);
  self->hwnd_ = hwnd;
  return self->Handle(message, wp, lp);
}

LRESULT TAddEnginesDlg::Handle(UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kAdd:
          AddEnginesBtnClick();
          return 0;
        case kClose:
        case IDCANCEL:  // Esc
          open_ = false;
          return 0;
        case kDelete:
          Deleteengine1Click();
          return 0;
        case kSetControl:
          Setascontrolbaseengine1Click();
          return 0;
      }
      break;
    case WM_CONTEXTMENU:
      // On the selection and the focused entry as they are: a right click moves neither.
      if (reinterpret_cast<HWND>(wp) == EnginesLstBx) {
        POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // WM_CONTEXTMENU carries -1, -1 when opened by key, so the menu goes to the list's top
        // left corner instead.
        if (at.x == -1 && at.y == -1) {  // from the keyboard
          at = {0, 0};
          ClientToScreen(EnginesLstBx, &at);
        }
        // The choice comes back to hwnd_ as a WM_COMMAND with kDelete or kSetControl, handled
        // above.
        TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr);
        return 0;
      }
      break;
    // Returns without the default handling, which would destroy the window at once.
    case WM_CLOSE:
      open_ = false;
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wp, lp);
}

LRESULT CALLBACK TAddEnginesDlg::ListProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR,
                                          DWORD_PTR data) {
  auto* self = reinterpret_cast<TAddEnginesDlg*>(data);
  if (message == WM_KEYUP && wp == VK_DELETE) {
    self->Deleteengine1Click();
    return 0;
  }
  // A right click must not move the selection or the focus before the menu acts on them.
  if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) return 0;
  return DefSubclassProc(hwnd, message, wp, lp);
}

}  // namespace korrimet
