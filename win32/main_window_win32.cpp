// The main window on Windows: its life and its messages, and what the user does with its
// controls forwarded to the presenter.
#include "win32/main_window_win32.h"

#include <windowsx.h>

#include "machine/version_info.h"
#include "text/wide_text.h"
#include "win32/dialog_win32.h"
#include "win32/main_window_controls_win32.h"
#include "win32/window_text_win32.h"

namespace korrimet {
namespace {

constexpr const wchar_t* kClassName = L"KorrimetMainWindow";

}  // namespace

// The path is copied into settingsPath_ and then moved into the presenter's services. Members are
// initialised in the order the class declares them, not in the order of this list, so
// settingsPath_ has to be declared before presenter_.
TForm1::TForm1(TAddEnginesDlg& engines, std::string settingsPath)
    : engines_(engines),
      settingsPath_(settingsPath),
      presenter_(
          *this, handOff_,
          PresenterServices{
              std::move(settingsPath), nullptr, GetFileVersion(OwnExecutablePath()), {}, ""}) {}

// Detaching first makes the hand-off drop functions queued from now on. The handles are checked
// because Create can fail before any of them is made.
TForm1::~TForm1() {
  handOff_.Attach(nullptr);
  for (HFONT font : {font_, boldFont_, titleFont_})
    if (font) DeleteObject(font);
  if (moreMenu_) DestroyMenu(moreMenu_);
  if (keys_) DestroyAcceleratorTable(keys_);
}

// The order matters: the hand-off needs the window, SetFonts sends the font to controls that must
// exist, and Layout measures the captions in that font. FormShow fills the controls before the
// window is first shown.
bool TForm1::Create(HINSTANCE instance, int show) {
  RegisterWindowClass(kClassName, WindowProc, LoadIconW(instance, MAKEINTRESOURCEW(1)));

  HDC screen = GetDC(nullptr);
  // Read from the screen, as there is no window yet and Scale is needed for its first size.
  dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  RECT outer{0, 0, Scale(kClient.cx), Scale(kClient.cy)};
  // Not WS_CLIPCHILDREN: the window paints the face colour inside its frames and group box.
  const DWORD style = WS_OVERLAPPEDWINDOW;
  // Turns the client area into the outer rectangle, whose left and top become negative; hence the
  // differences below. With a border of 8 on both sides at 96 dots per inch, left is -8 and right
  // 837, a width of 845.
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"Korrimet Version - ", style,
                          CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                          outer.bottom - outer.top, nullptr, nullptr, instance, this);
  if (!hwnd_) return false;
  handOff_.Attach(hwnd_);
  CreateControls();
  SetFonts();
  Layout();
  FormShow();
  ShowWindow(hwnd_, show);
  SetFocus(PerformanceTokenEdt);
  UpdateWindow(hwnd_);
  presenter_.OfferInterrupted();  // once the window can be seen
  return true;
}

void TForm1::FormShow() {
  presenter_.Start();
  SetWindowTextW(hwnd_, Widen(presenter_.Caption()).c_str());
  // All bits set: each part is shown once, whatever the presenter has reported so far.
  Show(~0u);
}

LRESULT CALLBACK TForm1::WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  auto* self = static_cast<TForm1*>(WindowObject(hwnd, message, lp));
  if (!self) return DefWindowProcW(hwnd, message, wp, lp);
  // Messages arrive while CreateWindowExW is still running, before Create has its result, and
  // their handlers already use hwnd_.
  self->hwnd_ = hwnd;
  return self->Handle(message, wp, lp);
}

LRESULT TForm1::Handle(UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case Win32HandOff::kMessage:
      handOff_.RunOne();
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_NOTIFY:
      return Notify(reinterpret_cast<NMHDR*>(lp));
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      // Two controls are owner-drawn, the notes line and the ANOVA indicator, so whatever is not
      // the first is the second.
      if (item.CtlID == kNotes)
        DrawNotes(item);
      else
        DrawAnova(item);
      return TRUE;
    }
    case WM_TIMER:
      // Show stops this timer, so it fires once for each time Measured sets it.
      if (wp == kShowTimer) Show(pending_);
      if (wp == Win32HandOff::kTimer) handOff_.Retry();
      return 0;
    case WM_SIZE:
      // The first WM_SIZE comes during the window's creation, when there are no controls to place.
      if (JvDBGrid1) Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lp);
      limits->ptMinTrackSize = {Scale(kMinimum.cx), Scale(kMinimum.cy)};
      return 0;
    }
    case WM_DPICHANGED: {
      // The resolution changes first, as both the fonts and the places are computed from it.
      // Layout is called even after SetWindowPos, which sends WM_SIZE only if the size really
      // changes.
      dpi_ = HIWORD(wp);
      SetFonts();
      const RECT* suggested = reinterpret_cast<RECT*>(lp);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      return 0;
    }
    // Returning 0 without the default handling, which would destroy the window, is what keeps it
    // open when the presenter refuses. TForm1::Close posts this message again, and the presenter
    // is then asked anew.
    case WM_CLOSE:
      // During a run the window stays, painting, until the engine has finished.
      if (presenter_.CloseRequested()) DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      // Detached while the window is going, so that no function is run for a window that no longer
      // exists.
      handOff_.Attach(nullptr);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wp, lp);
}

// Shared by the controls and the grid's header, with the TForm1 as its data. What is not handled
// here goes on to the control's own procedure, which must happen for the control to work at all.
LRESULT CALLBACK TForm1::ControlProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR,
                                     DWORD_PTR data) {
  auto* self = reinterpret_cast<TForm1*>(data);
  switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // The copy buttons answer the release of any mouse button over them, never the
      // keyboard; a disabled button gets no mouse messages.
      if (hwnd == self->CopyTextBtn || hwnd == self->CopyImageBtn) {
        // The button handles the release first, giving up the mouse and its pressed look before
        // the copy starts. As it holds the mouse while pressed, a release outside it arrives here
        // too; the test against its area makes that no copy.
        const LRESULT result = DefSubclassProc(hwnd, message, wp, lp);
        RECT area;
        GetClientRect(hwnd, &area);
        if (PtInRect(&area, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}))
          self->CopyBtnMouseUp(hwnd, (wp & MK_CONTROL) != 0);
        return result;
      }
      break;
    case WM_PAINT:
      if (hwnd == self->TestsPB || hwnd == self->BuildPB) {
        const LRESULT result = DefSubclassProc(hwnd, message, wp, lp);
        self->DrawBarCaption(hwnd);
        return result;
      }
      break;
    case WM_NOTIFY:
      // The grid's header asks how to draw its titles: the sorted one in bold, every other
      // in the normal font, which the title before may have left replaced in the same
      // device context.
      if (hwnd == self->JvDBGrid1) {
        auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lp);
        // A header notifies its parent, the list view, and not the main window; this is why the
        // question is caught here and not in Notify.
        if (draw->hdr.hwndFrom == ListView_GetHeader(hwnd) && draw->hdr.code == NM_CUSTOMDRAW) {
          if (draw->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
          if (draw->dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
          // The item's number is the column, so item 3 stands for field 2.
          const bool bold = GridField(int(draw->dwItemSpec)) == self->presenter_.BoldColumn();
          SelectObject(draw->hdc, bold ? self->titleFont_ : self->font_);
          return CDRF_NEWFONT;
        }
      }
      break;
  }
  return DefSubclassProc(hwnd, message, wp, lp);
}

void TForm1::Command(int id, int code, HWND from) {
  // Changes that ShowSettings makes itself come through here as well and must not go back to the
  // presenter.
  if (updatingControls_) return;
  switch (id) {
    case kCommandLine:
    case kPerformanceToken:
    case kSignatureToken:
      if (code != EN_CHANGE) return;
      if (id == kCommandLine) presenter_.SetCommandLine(Narrow(WindowText(from)));
      if (id == kPerformanceToken) presenter_.SetPerformanceToken(Narrow(WindowText(from)));
      if (id == kSignatureToken) presenter_.SetSignatureToken(Narrow(WindowText(from)));
      return;
    case kTestsPerBuild:
      // Typed values count once they are whole numbers in range; leaving the edit shows the
      // value in force.
      if (code == EN_CHANGE) {
        // The arrows write into this edit as their buddy, so their steps arrive here like typing.
        // Each change counts by itself: typing 45 gives 4 and then 45, and each is taken if it is
        // in range. An empty edit counts as 0.
        const std::wstring text = WindowText(from);
        const int tests = text.empty() ? 0 : _wtoi(text.c_str());
        if (tests >= RunSettings::kMinTests && tests <= RunSettings::kMaxTests)
          presenter_.SetTestsPerBuild(tests);
      } else if (code == EN_KILLFOCUS) {
        ShowSettings();
      }
      return;
    case kWarmup:
      // An automatic check box has already switched when it reports the click, so this reads the
      // new state.
      presenter_.SetWarmup(Button_GetCheck(from) == BST_CHECKED);
      return;
    case kVerify:
      presenter_.SetVerify(Button_GetCheck(from) == BST_CHECKED);
      return;
    case kConfidence0:
    case kConfidence0 + 1:
    case kConfidence0 + 2:
      if (code == BN_CLICKED) ConfidenceRGClick(id - kConfidence0);
      return;
    case kUpdateEngines:
      return UpdateEnginesBtnClick();
    case kBegin:
      return TestBtnClick();
    case kEndEngine:
      return presenter_.EndEngineNow();
    case kMore:
      return MoreBtnClick();
    case kMeasurementOptions:
      return MeasurementOptionsClick();
    case kCopyMarkdownItem:
      return presenter_.CopyVerdictMarkdown();
    case kContinueItem:
      return presenter_.ContinueInterrupted();
  }
}

bool TForm1::TranslateKeys(MSG& message) {
  // A matching key is sent to the window as WM_COMMAND and ends up in Command. True means the
  // message is used up and must not be dispatched as well.
  return TranslateAcceleratorW(hwnd_, keys_, &message) != 0;
}

void TForm1::TestBtnClick() {
  presenter_.BeginOrStop();
}

// The dialog works on its own list, filled from the presenter before it opens and handed back
// after it closes, however it was closed.
void TForm1::UpdateEnginesBtnClick() {
  engines_.MaxEngines = RunSettings::kMaxEngines;
  engines_.SetEngines(presenter_.Engines());
  engines_.ShowModal(hwnd_, dpi_);
  presenter_.SetEngines(engines_.Engines());
}

void TForm1::ConfidenceRGClick(int index) {
  presenter_.ChooseConfidence(index);
}

void TForm1::CopyBtnMouseUp(HWND sender, bool ctrl) {
  presenter_.Copy(sender == CopyImageBtn, ctrl);
}

void TForm1::JvDBGrid1TitleClick(int column) {
  presenter_.TitleClick(column);
}

// The menu opens below the button, or above it where the screen ends.
void TForm1::MoreBtnClick() {
  TPMPARAMS around{sizeof around, {}};
  GetWindowRect(MoreBtn, &around.rcExclude);
  // With TPM_VERTICAL the menu keeps clear of the button's rectangle, moving above it if need be.
  // The chosen item arrives as WM_COMMAND in Command.
  TrackPopupMenuEx(moreMenu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RIGHTBUTTON,
                   around.rcExclude.left, around.rcExclude.bottom, hwnd_, &around);
}

void TForm1::MeasurementOptionsClick() {
  // The dialog gets a copy, so the settings in force stay as they are while it is open; what the
  // copy holds afterwards goes to the presenter in one step.
  RunSettings options = presenter_.Settings();
  measurementDialog_.Edit(hwnd_, dpi_, options);
  presenter_.SetMeasurement(options);
}

}  // namespace korrimet
