/*
 * Lets the user edit part of a RunSettings in a modal window put together from system controls.
 * Edit creates the window, fills the controls from FieldsOf and passes the window to RunModal
 * together with open_, the flag that OK, Cancel, Esc and the close box clear. OkClick reads the
 * controls back and tries them with ApplyFields on a copy, so the caller's settings change only
 * when no problem is reported. Between those steps only a pointer to the settings is kept, so they
 * must outlive the call to Edit.
 */
#include "win32/measurement_dialog_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "text/wide_text.h"
#include "win32/dialog_win32.h"
#include "win32/window_text_win32.h"
#include "window/measurement_options.h"

namespace korrimet {
namespace {

constexpr const wchar_t* kClassName = L"KorrimetMeasurementDialog";
constexpr SIZE kClient{420, 208};

std::string FieldText(HWND field) {
  return Narrow(WindowText(field));
}

}  // namespace

MeasurementDialog::~MeasurementDialog() {
  if (font_) DeleteObject(font_);
}

void MeasurementDialog::Edit(HWND owner, int dpi, RunSettings& settings) {
  settings_ = &settings;
  dpi_ = dpi;
  RegisterWindowClass(kClassName, WindowProc);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  // The constants are client pixels at 96 dpi: at 144 dpi, 420 x 208 becomes 630 x 312, to which
  // the frame is added.
  const RECT place =
      CentredOnScreen(MulDiv(kClient.cx, dpi, 96), MulDiv(kClient.cy, dpi, 96), style, exStyle);
  hwnd_ = CreateWindowExW(exStyle, kClassName, L"Measurement Options", style, place.left, place.top,
                          place.right - place.left, place.bottom - place.top, owner, nullptr,
                          GetModuleHandleW(nullptr), this);
  // A window that could not be made leaves settings as they were, which the caller sees as a
  // Cancel.
  if (!hwnd_) return;
  CreateControls();
  const MeasurementFields fields = FieldsOf(settings);
  SetWindowTextW(cpus_, Widen(fields.cpus).c_str());
  Button_SetCheck(concurrent_, fields.concurrent ? BST_CHECKED : BST_UNCHECKED);
  // The index stands for the place in the list as CreateControls fills it: 0 is Balanced, 1 is As
  // listed. OkClick reads it back the same way.
  ComboBox_SetCurSel(order_, fields.listOrder ? 1 : 0);
  SetWindowTextW(precision_, Widen(fields.precision).c_str());
  Button_SetCheck(untilClear_, fields.untilClear ? BST_CHECKED : BST_UNCHECKED);
  // Has to be true before RunModal gets it, since clearing it is how the handlers end the dialog.
  open_ = true;
  RunModal(hwnd_, owner, cpus_, open_);
  hwnd_ = nullptr;
}

void MeasurementDialog::CreateControls() {
  const auto make = [this](const wchar_t* kind, const wchar_t* text, DWORD style, int id, int x,
                           int y, int w, int h) {
    const auto scale = [this](int pixels) { return MulDiv(pixels, dpi_, 96); };
    // For a child window the menu argument carries the control's id. Most controls have 0 because
    // they are read by handle; only OK and Cancel are told apart by id.
    HWND control = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, scale(x), scale(y),
                                   scale(w), scale(h), hwnd_, reinterpret_cast<HMENU>(INT_PTR(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, WPARAM(font_), FALSE);
    return control;
  };
  // Edit can be called again at another dpi, so the font is made anew each time and the former one
  // freed.
  if (font_) DeleteObject(font_);
  font_ = TahomaFont(8, dpi_);
  const DWORD edit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  make(WC_STATICW, L"Run the engines on CPUs:", SS_NOPREFIX, 0, 10, 14, 220, 14);
  cpus_ = make(WC_EDITW, L"", edit, 0, 240, 10, 170, 21);
  // The cue shows only while the edit is empty and is not part of its text, so FieldText returns
  // an empty string for it.
  Edit_SetCueBannerText(cpus_, L"any, or e.g. 2 or 2,3 or 0-3");
  concurrent_ = make(WC_BUTTONW, L"Run the builds of a round side by side, one CPU each",
                     WS_TABSTOP | BS_AUTOCHECKBOX, 0, 10, 42, 400, 17);
  make(WC_STATICW, L"Order of the builds in each round:", SS_NOPREFIX, 0, 10, 72, 225, 14);
  // The height of 80 covers the opened list too, not just the closed box.
  order_ = make(WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 240, 68, 170, 80);
  ComboBox_AddString(order_, L"Balanced");
  ComboBox_AddString(order_, L"As listed");
  make(WC_STATICW, L"Stop when every paired interval is within \u00b1", SS_NOPREFIX, 0, 10, 102,
       225, 14);
  precision_ = make(WC_EDITW, L"", edit, 0, 240, 98, 60, 21);
  Edit_SetCueBannerText(precision_, L"off");
  make(WC_STATICW, L"%", 0, 0, 304, 102, 20, 14);
  untilClear_ = make(WC_BUTTONW, L"Stop when the verdicts are clear", WS_TABSTOP | BS_AUTOCHECKBOX,
                     0, 10, 128, 400, 17);
  problem_ = make(WC_STATICW, L"", SS_NOPREFIX, 0, 10, 154, 400, 14);
  make(WC_BUTTONW, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 254, 175, 75, 25);
  make(WC_BUTTONW, L"Cancel", WS_TABSTOP, IDCANCEL, 335, 175, 75, 25);

  // Goes with the dialog, which owns it.
  HWND tips = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                              hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
  const auto addTip = [&](HWND control, const wchar_t* text) {
    TOOLINFOW tip{};
    tip.cbSize = sizeof tip;
    // The tip is tied to the control's handle, and the tooltip subclasses the control to see the
    // mouse, so no messages need relaying.
    tip.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tip.hwnd = hwnd_;
    tip.uId = reinterpret_cast<UINT_PTR>(control);
    tip.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tip));
  };
  addTip(order_,
         L"Balanced: over a cycle of rounds every build runs equally often in every place and "
         L"after every other build, so that no build wins by its place. As listed: every round "
         L"in list order, where a place's own speed reads as a difference between the builds");
  addTip(untilClear_,
         L"Stop at the first round where every verdict is decided: faster, slower, or no "
         L"difference larger than 0.5%; each verdict stays valid however early that is");
  // A width limit is what makes the tooltip break these long texts into lines; at 144 dpi it is
  // 600 pixels.
  SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, MulDiv(400, dpi_, 96));
}

void MeasurementDialog::OkClick() {
  // The values are matched by position, so their order must follow the members of
  // MeasurementFields.
  const MeasurementFields fields{FieldText(cpus_), Button_GetCheck(concurrent_) == BST_CHECKED,
                                 ComboBox_GetCurSel(order_) == 1, FieldText(precision_),
                                 Button_GetCheck(untilClear_) == BST_CHECKED};
  RunSettings edited = *settings_;
  // On a problem open_ stays true: the dialog remains with the reason shown, and the half-edited
  // copy is dropped.
  if (const auto problem = ApplyFields(fields, edited)) {
    SetWindowTextW(problem_, Widen(*problem).c_str());
    return;
  }
  *settings_ = edited;
  open_ = false;
}

LRESULT CALLBACK MeasurementDialog::WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<MeasurementDialog*>(WindowObject(hwnd, message, lp));
  if (!self) return DefWindowProcW(hwnd, message, wp, lp);
  self->hwnd_ = hwnd;
  return self->Handle(message, wp, lp);
}

LRESULT MeasurementDialog::Handle(UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) OkClick();
      if (LOWORD(wp) == IDCANCEL) open_ = false;  // the button, or Esc
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lp) == problem_) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, RGB(0xc0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        // The returned brush fills the label's background. It belongs to the system and must not
        // be deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_CLOSE:
      // Only the flag is cleared; the default handling would destroy the window while RunModal is
      // still using it.
      open_ = false;
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wp, lp);
}

}  // namespace korrimet
