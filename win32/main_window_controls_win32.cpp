// The main window's controls on Windows: made once, in the order the keyboard focus moves,
// and placed by the table below at the screen's resolution.
#include "win32/main_window_controls_win32.h"

#include <windowsx.h>

#include <algorithm>
#include <iterator>

#include "report/result_fields.h"
#include "text/wide_text.h"
#include "win32/dialog_win32.h"
#include "win32/main_window_win32.h"
#include "win32/window_text_win32.h"
#include "window/grid_columns.h"

namespace korrimet {
namespace {

constexpr int kNotesHeight = 17;

// How a control follows the window's size: it keeps its place at the top left, or its
// distance from the bottom and left edges. The grid, which keeps its distance from all four
// edges, is placed on its own.
enum class Anchor { kTopLeft, kBottomLeft };

int ColumnFormat(Alignment alignment) {
  switch (alignment) {
    case Alignment::kLeft:
      return LVCFMT_LEFT;
    case Alignment::kCentre:
      return LVCFMT_CENTER;
    case Alignment::kRight:
      return LVCFMT_RIGHT;
  }
  return LVCFMT_LEFT;
}

int TitleFormat(Alignment alignment) {
  switch (alignment) {
    case Alignment::kLeft:
      return HDF_LEFT;
    case Alignment::kCentre:
      return HDF_CENTER;
    case Alignment::kRight:
      return HDF_RIGHT;
  }
  return HDF_LEFT;
}

struct Place {
  HWND TForm1::*control;
  int x, y, width, height;
  Anchor anchor = Anchor::kTopLeft;
};

}  // namespace

HWND TForm1::Control(const wchar_t* kind, const wchar_t* text, DWORD style, int id) {
  HWND control = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0,
                                 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(INT_PTR(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  SetWindowSubclass(control, ControlProc, 0, reinterpret_cast<DWORD_PTR>(this));
  return control;
}

// In the order the keyboard focus moves; captions and frames last, so that they lie
// beneath the controls.
void TForm1::CreateControls() {
  const DWORD edit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  PerformanceTokenEdt = Control(WC_EDITW, L"Nodes/second    :", edit, kPerformanceToken);
  CommandLineEdt = Control(WC_EDITW, L"bench 64 4 18 default depth", edit, kCommandLine);
  SignatureTokenEdt = Control(WC_EDITW, L"Nodes searched  :", edit, kSignatureToken);
  VerifySigCb =
      Control(WC_BUTTONW, L"Verify Signature Consistency", WS_TABSTOP | BS_AUTOCHECKBOX, kVerify);
  TestsPerBuildSpinEdt = Control(WC_EDITW, L"30", edit | ES_NUMBER, kTestsPerBuild);
  Edit_LimitText(TestsPerBuildSpinEdt, 3);
  TestsPerBuildUpDown = Control(
      UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | UDS_ALIGNRIGHT, 0);
  SendMessageW(TestsPerBuildUpDown, UDM_SETRANGE32, RunSettings::kMinTests, RunSettings::kMaxTests);
  WarmupCPUCb = Control(WC_BUTTONW, L"Warmup CPU", WS_TABSTOP | BS_AUTOCHECKBOX, kWarmup);
  UpdateEnginesBtn =
      Control(WC_BUTTONW, L"Update Engines To Test List", WS_TABSTOP, kUpdateEngines);
  TestBtn = Control(WC_BUTTONW, L"Begin Tests", WS_TABSTOP, kBegin);
  WaitLbl = Control(WC_STATICW, Widen(WindowPresenter::kWaitingText).c_str(),
                    SS_CENTER | SS_CENTERIMAGE | WS_BORDER, 0);
  EndEngineBtn = Control(WC_BUTTONW, L"End the Engine Now", WS_TABSTOP, kEndEngine);
  NotesLbl = Control(WC_STATICW, L"", SS_OWNERDRAW | SS_NOTIFY, kNotes);
  JvDBGrid1 = Control(
      WC_LISTVIEWW, L"",
      WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
      kGrid);
  ListView_SetExtendedListViewStyle(JvDBGrid1,
                                    LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
  CreateGridColumns();
  CopyTextBtn = Control(WC_BUTTONW, L"Copy as Text", WS_TABSTOP, kCopyText);
  CopyImageBtn = Control(WC_BUTTONW, L"Copy as Image", WS_TABSTOP, kCopyImage);
  const wchar_t* levels[] = {L"99.5%", L"99%", L"95%"};
  for (int i = 0; i < 3; ++i)
    confidenceButtons_[i] =
        Control(WC_BUTTONW, levels[i], BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0),
                kConfidence0 + i);
  MoreBtn = Control(WC_BUTTONW, L"More", WS_TABSTOP, kMore);
  moreMenu_ = CreatePopupMenu();
  AppendMenuW(moreMenu_, MF_STRING, kMeasurementOptions, L"Measurement Options...\tCtrl+O");
  AppendMenuW(moreMenu_, MF_STRING | MF_GRAYED, kCopyMarkdownItem, L"Copy verdict as Markdown");
  AppendMenuW(moreMenu_, MF_STRING | MF_GRAYED, kContinueItem, L"Continue the interrupted run");
  ACCEL options{FCONTROL | FVIRTKEY, 'O', kMeasurementOptions};
  keys_ = CreateAcceleratorTableW(&options, 1);
  TimeLbl = Control(WC_STATICW, L"0.0", 0, 0);
  TestsPB = Control(PROGRESS_CLASSW, L"Tests Progress", PBS_SMOOTH, 0);
  BuildPB = Control(PROGRESS_CLASSW, L"Builds Progress", PBS_SMOOTH, 0);
  ANOVAPanel = Control(WC_STATICW, L"ANOVA", SS_OWNERDRAW, kAnova);
  for (const wchar_t* caption :
       {L"Command Line:", L"Performance Token:", L"Signature Token:", L"Tests Per Build:",
        L"Speedup Results", L"Elapsed Time:", L"The Korrimet team", L"korrimet.dev"})
    labels_.push_back(Control(WC_STATICW, caption, SS_NOPREFIX, 0));
  ConfidenceRG = Control(WC_BUTTONW, L"Confidence", BS_GROUPBOX, 0);
  Panel1 = Control(WC_STATICW, L"", SS_ETCHEDFRAME, 0);
  ResultsPanel = Control(WC_STATICW, L"", SS_ETCHEDFRAME, 0);

  tips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_,
                          nullptr, GetModuleHandleW(nullptr), nullptr);
  for (HWND control : {VerifySigCb, NotesLbl}) {
    TOOLINFOW tip{};
    tip.cbSize = sizeof tip;
    tip.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tip.hwnd = hwnd_;
    tip.uId = reinterpret_cast<UINT_PTR>(control);
    tip.lpszText = const_cast<wchar_t*>(
        control == VerifySigCb ? L"Do not use for non-deterministic tests" : L"");
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tip));
  }
  SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, Scale(600));
}

// The row indicator's column first: a list view aligns its first column to the left
// whatever it is asked, and "No" is centred. The header aligns the titles on its own, as
// they differ from the cells below them.
void TForm1::CreateGridColumns() {
  LVCOLUMNW indicator{};
  indicator.mask = LVCF_FMT | LVCF_SUBITEM;
  ListView_InsertColumn(JvDBGrid1, 0, &indicator);
  const HWND header = ListView_GetHeader(JvDBGrid1);
  for (int field = 0; field < FieldCount; ++field) {
    const std::wstring title = Widen(kResultFields[field].title);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = ColumnFormat(CellAlignment(field));
    column.pszText = const_cast<wchar_t*>(title.c_str());
    column.iSubItem = GridColumn(field);
    ListView_InsertColumn(JvDBGrid1, GridColumn(field), &column);
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, GridColumn(field), &item);
    item.fmt = (item.fmt & ~HDF_JUSTIFYMASK) | TitleFormat(TitleAlignment(field));
    Header_SetItem(header, GridColumn(field), &item);
  }
  // The header tells the list view how to draw its titles; the list view tells us.
  SetWindowSubclass(header, ControlProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void TForm1::SetFonts() {
  for (HFONT font : {font_, boldFont_, titleFont_})
    if (font) DeleteObject(font);
  font_ = TahomaFont(8, dpi_);
  boldFont_ = TahomaFont(8, dpi_, true);
  titleFont_ = TahomaFont(8, dpi_, true);
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, WM_SETFONT, WPARAM(font_), FALSE);
  SendMessageW(tips_, WM_SETFONT, WPARAM(font_), FALSE);
  // The header pads a title on both sides, more than the Linux grid does: a column is at
  // least as wide as its title in bold.
  HDC dc = GetDC(JvDBGrid1);
  HGDIOBJ previous = SelectObject(dc, titleFont_);
  for (int field = 0; field < FieldCount; ++field) {
    const std::wstring title = Widen(kResultFields[field].title);
    SIZE size{};
    GetTextExtentPoint32W(dc, title.c_str(), int(title.size()), &size);
    ListView_SetColumnWidth(JvDBGrid1, GridColumn(field),
                            std::max<int>(Scale(kColumnWidths[field]), size.cx + Scale(16)));
  }
  ListView_SetColumnWidth(JvDBGrid1, 0, Scale(kIndicatorWidth));
  SelectObject(dc, previous);
  ReleaseDC(JvDBGrid1, dc);
  // A list view's rows are as high as its small images: an image list of no width sets them.
  HIMAGELIST rows = ImageList_Create(1, Scale(kGridRowHeight), ILC_COLOR, 0, 0);
  if (HIMAGELIST old = ListView_SetImageList(JvDBGrid1, rows, LVSIL_SMALL)) ImageList_Destroy(old);
}

void TForm1::Layout() {
  // Left, top, width, height at 96 dots per inch, as the window was drawn.
  static const Place places[] = {
      {&TForm1::Panel1, 16, 8, 607, 97},
      {&TForm1::CommandLineEdt, 16 + 88, 8 + 8, 222, 21},
      {&TForm1::PerformanceTokenEdt, 16 + 430, 8 + 8, 121, 21},
      {&TForm1::SignatureTokenEdt, 16 + 430, 8 + 35, 121, 21},
      {&TForm1::TestsPerBuildSpinEdt, 16 + 87, 8 + 62, 57, 22},
      {&TForm1::UpdateEnginesBtn, 16 + 160, 8 + 60, 150, 25},
      {&TForm1::WarmupCPUCb, 16 + 352, 8 + 65, 87, 17},
      {&TForm1::VerifySigCb, 16 + 445, 8 + 65, 160, 17},
      {&TForm1::ResultsPanel, 623, 8, 186, 97},
      {&TForm1::ConfidenceRG, 623 + 5, 8 + 2, 80, 91},
      {&TForm1::CopyTextBtn, 623 + 92, 8 + 31, 83, 25},
      {&TForm1::CopyImageBtn, 623 + 92, 8 + 62, 83, 25},
      {&TForm1::TestBtn, 8, 374, 75, 25, Anchor::kBottomLeft},
      {&TForm1::TestsPB, 313, 386, 200, 17, Anchor::kBottomLeft},
      {&TForm1::BuildPB, 516, 386, 200, 17, Anchor::kBottomLeft},
      // Wide enough for "123.45 secs of about 6789 secs", up to the ANOVA indicator.
      {&TForm1::TimeLbl, 520, 373, 200, 13, Anchor::kBottomLeft},
      {&TForm1::ANOVAPanel, 722, 371, 57, 33, Anchor::kBottomLeft},
      // In the free corner right of the ANOVA indicator, so that no control of the window moves.
      {&TForm1::MoreBtn, 785, 374, 40, 25, Anchor::kBottomLeft},
  };
  // The captions: left, top as drawn, the width their text needs.
  static const POINT captions[] = {{16 + 5, 8 + 12}, {16 + 323, 8 + 12}, {16 + 338, 8 + 39},
                                   {16 + 5, 8 + 67}, {623 + 91, 8 + 8},  {450, 373},
                                   {97, 382},        {211, 382}};
  RECT client;
  GetClientRect(hwnd_, &client);
  const int grow = client.bottom - Scale(kClient.cy), widen = client.right - Scale(kClient.cx);
  HDWP moves = BeginDeferWindowPos(int(std::size(places) + std::size(captions) + 8));
  const auto put = [&](HWND control, int x, int y, int width, int height) {
    moves =
        DeferWindowPos(moves, control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  for (const Place& p : places) {
    const int down = p.anchor == Anchor::kTopLeft ? 0 : grow;
    put(this->*p.control, Scale(p.x), Scale(p.y) + down, Scale(p.width), Scale(p.height));
  }
  HDC dc = GetDC(hwnd_);
  HGDIOBJ previous = SelectObject(dc, font_);
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const std::wstring text = WindowText(labels_[i]);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    const bool bottom = captions[i].y > 300;
    put(labels_[i], Scale(captions[i].x), Scale(captions[i].y) + (bottom ? grow : 0), size.cx,
        size.cy);
  }
  SelectObject(dc, previous);
  ReleaseDC(hwnd_, dc);
  for (int i = 0; i < 3; ++i)
    put(confidenceButtons_[i], Scale(623 + 5 + 8), Scale(8 + 2 + 18 + 22 * i), Scale(64),
        Scale(17));

  // The notes line takes the grid's last rows; the wait sits in its middle.
  RECT grid{Scale(5), Scale(110), Scale(5 + 819) + widen, Scale(110 + 257) + grow};
  const int notes = IsWindowVisible(NotesLbl) ? Scale(kNotesHeight) : 0;
  put(JvDBGrid1, grid.left, grid.top, grid.right - grid.left, grid.bottom - grid.top - notes);
  put(NotesLbl, grid.left, grid.bottom - notes, grid.right - grid.left, notes);
  const int middleX = (grid.left + grid.right) / 2, middleY = (grid.top + grid.bottom) / 2;
  put(WaitLbl, middleX - Scale(160), middleY - Scale(40), Scale(320), Scale(80));
  put(EndEngineBtn, middleX - Scale(65), middleY + Scale(5), Scale(130), Scale(25));
  EndDeferWindowPos(moves);
  // The arrows take the right end of the spin edit's place.
  SendMessageW(TestsPerBuildUpDown, UDM_SETBUDDY, WPARAM(TestsPerBuildSpinEdt), 0);
}

}  // namespace korrimet
