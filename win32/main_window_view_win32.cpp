// The window's side of the presenter on Windows: what it says has changed is shown here,
// and its boxes and the clipboard are the system's.
#include <windows.h>
// The common controls build on windows.h.
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "report/result_fields.h"
#include "text/wide_text.h"
#include "win32/clipboard_win32.h"
#include "win32/main_window_controls_win32.h"
#include "win32/main_window_win32.h"
#include "win32/picture_win32.h"
#include "win32/window_text_win32.h"
#include "window/notes_colours.h"

namespace korrimet {
namespace {

constexpr DWORD kShowMs = 33;  // at most 30 redraws a second while readings come in
constexpr const wchar_t* kApplicationTitle = L"Korrimet by the Korrimet team";

// Text that already stands is left alone: setting an edit's text anew would move the caret to its
// start and report a change, even while the user is typing in it.
void SetText(HWND control, const std::string& text) {
  const std::wstring wide = Widen(text);
  if (WindowText(control) != wide) SetWindowTextW(control, wide.c_str());
}

COLORREF Colour(Rgb c) {
  return RGB(c.red, c.green, c.blue);
}

}  // namespace

// Answers the grid alone; notifications from other controls get 0. The list view is made with
// LVS_OWNERDATA and stores no cell text, so it asks for a cell's text here whenever it needs it.
LRESULT TForm1::Notify(NMHDR* header) {
  if (header->hwndFrom != JvDBGrid1) return 0;
  switch (header->code) {
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
      // The list view's count dates from the last ShowTable, so a row it asks for can lie beyond
      // the rows the presenter has now.
      if (!(item.mask & LVIF_TEXT) || item.iItem >= presenter_.RowCount()) return 0;
      const int field = GridField(item.iSubItem);
      // A chosen engine that has not run yet shows its number and name only; "Failed Sig"
      // is a check box and the row indicator a mark, both drawn below.
      const bool blank = field < 0 || (field > BuildField && !presenter_.Measured(item.iItem));
      const std::wstring text =
          blank || field == FailedSigField
              ? std::wstring()
              : Widen(DisplayText(presenter_.Row(item.iItem), field, presenter_.Format()));
      // The copy goes into the list view's own buffer, cut to cchTextMax with its terminating
      // zero, so the local string may end with this call.
      lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
      return 0;
    }
    case LVN_COLUMNCLICK:
      // A click on the row indicator's title gives GridField(0) = -1 and sorts nothing; column 1
      // gives field 0.
      if (const int field = GridField(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem); field >= 0)
        JvDBGrid1TitleClick(field);
      return 0;
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      // ShowTable's own selecting also arrives here, and updatingControls_ keeps it from going
      // back to the presenter as the user's choice. A row losing its selection lacks LVIS_SELECTED
      // in its new state, and an index of -1 stands for all rows at once; neither names a row to
      // select.
      if (!updatingControls_ && (change->uNewState & LVIS_SELECTED) && change->iItem >= 0)
        presenter_.SelectRow(change->iItem);
      return 0;
    }
    case NM_CUSTOMDRAW:
      return DrawGrid(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
  }
  return 0;
}

// Outliers in red, the "Failed Sig" cells as check boxes, the row indicator's cells.
LRESULT TForm1::DrawGrid(NMLVCUSTOMDRAW* draw) {
  // Custom drawing goes from the whole grid to the row to the cell, and each return value asks for
  // the next finer stage. Without the first two answers the cell stage, where the work is done,
  // would not come.
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const int row = int(draw->nmcd.dwItemSpec), field = GridField(draw->iSubItem);
      // Set for each cell, because a colour left in the structure can carry over to the cells
      // after it, and the red of an outlier would spread along the row.
      draw->clrText = GetSysColor(COLOR_WINDOWTEXT);
      if (row >= presenter_.RowCount()) return CDRF_DODEFAULT;
      if (field < 0) return DrawIndicator(draw->nmcd.hdc, row);
      const RowMarks& marks = presenter_.Marks(row);
      if ((field == BestField && marks.best) || (field == WorstField && marks.worst))
        draw->clrText = RGB(255, 0, 0);
      // The other cells are drawn by the list view, in the colour chosen above. So is this one in
      // a row not yet measured, for which Notify gives an empty text and no box appears.
      if (field != FailedSigField || !presenter_.Measured(row)) return CDRF_DODEFAULT;
      RECT cell;
      ListView_GetSubItemRect(JvDBGrid1, row, draw->iSubItem, LVIR_BOUNDS, &cell);
      // The box is a centred square that shrinks in a low row. With sizes unscaled, a cell from
      // 100 to 160 across and 20 to 37 down gives side = min(13, 15) = 13, left = (260 - 13) / 2 =
      // 123 and top = (57 - 13) / 2 = 22.
      const int side = std::min<int>(Scale(13), cell.bottom - cell.top - Scale(2));
      RECT box{(cell.left + cell.right - side) / 2, (cell.top + cell.bottom - side) / 2, 0, 0};
      box.right = box.left + side;
      box.bottom = box.top + side;
      DrawFrameControl(
          draw->nmcd.hdc, &box, DFC_BUTTON,
          DFCS_BUTTONCHECK | DFCS_FLAT | (presenter_.Row(row).failedSig ? DFCS_CHECKED : 0));
      // Keeps the list view from drawing its own version of the cell over the box.
      return CDRF_SKIPDEFAULT;
    }
  }
  return CDRF_DODEFAULT;
}

// The row indicator's cell: the face colour of the titles, with a mark on the current row.
LRESULT TForm1::DrawIndicator(HDC dc, int row) {
  RECT cell;
  // For column 0, LVIR_BOUNDS would give the rectangle of the whole row, and the fill below would
  // cover all its cells; LVIR_LABEL keeps to the first column.
  ListView_GetSubItemRect(JvDBGrid1, row, 0, LVIR_LABEL, &cell);
  FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
  if (row != presenter_.CurrentRow()) return CDRF_SKIPDEFAULT;
  // The mark is a triangle pointing right. With sizes unscaled and a cell at left 0 from 20 to 37
  // down, half is 3 and middle 28, so the corners are (3, 25), (6, 28) and (3, 31).
  const int half = std::max<int>(Scale(3), 1), middle = (cell.top + cell.bottom) / 2;
  const POINT mark[] = {{cell.left + Scale(3), middle - half},
                        {cell.left + Scale(3) + half, middle},
                        {cell.left + Scale(3), middle + half}};
  // The stock DC_BRUSH and DC_PEN take their colours from the device context, so there is nothing
  // to create or delete. The objects selected before go back at the end, as the context belongs to
  // the list view's painting.
  SetDCBrushColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetDCPenColor(dc, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ brush = SelectObject(dc, GetStockObject(DC_BRUSH));
  HGDIOBJ pen = SelectObject(dc, GetStockObject(DC_PEN));
  Polygon(dc, mark, 3);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  return CDRF_SKIPDEFAULT;
}

// The idle look: "ANOVA" in bold on the face colour; the verdict: "ANOVA" over "Passed" or
// "Failed" (ANOVALbl and PassFailLbl) on green or red, in colours no theme changes.
void TForm1::DrawAnova(const DRAWITEMSTRUCT& item) {
  const AnovaLook look = presenter_.Anova();
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  const COLORREF face = look == AnovaLook::kPassed   ? RGB(0, 128, 0)
                        : look == AnovaLook::kFailed ? RGB(255, 0, 0)
                                                     : GetSysColor(COLOR_BTNFACE);
  SetDCBrushColor(dc, face);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  DrawEdge(dc, &area, BDR_RAISEDOUTER, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ previous = SelectObject(dc, boldFont_);
  if (look == AnovaLook::kNeutral) {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, L"ANOVA", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    SetTextColor(dc, RGB(255, 255, 255));
    // The two lines' rectangles overlap by one unit, 3 to 16 and 15 to 28 below the top edge. The
    // transparent background mode set above keeps the second line from wiping out the foot of the
    // first.
    RECT upper{area.left + Scale(1), area.top + Scale(3), area.right - Scale(1),
               area.top + Scale(16)};
    RECT lower{upper.left, area.top + Scale(15), upper.right, area.top + Scale(28)};
    DrawTextW(dc, L"ANOVA", -1, &upper, DT_CENTER | DT_SINGLELINE);
    DrawTextW(dc, look == AnovaLook::kPassed ? L"Passed" : L"Failed", -1, &lower,
              DT_CENTER | DT_SINGLELINE);
  }
  SelectObject(dc, previous);
}

// Where a stopped run stopped, the verdicts one after another in their colours, then the
// rest, on the dark ground; what does not fit ends in an ellipsis.
void TForm1::DrawNotes(const DRAWITEMSTRUCT& item) {
  const NotesLine& notes = presenter_.Notes();
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  SetDCBrushColor(dc, Colour(kNotesGround));
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ previous = SelectObject(dc, font_);
  area.left += Scale(4);
  // Draws one piece in what is left of the line and moves the left edge past it, never beyond the
  // right one. With 4 to 200 free, a piece 150 wide leaves 154 to 200; one 80 wide is then cut to
  // 46 with an ellipsis, and the pieces after it have no room. An empty text moves nothing. The
  // font must be selected before, as the width is measured with it.
  const auto put = [&](const std::string& text, Rgb colour) {
    const std::wstring wide = Widen(text);
    SetTextColor(dc, Colour(colour));
    DrawTextW(dc, wide.c_str(), int(wide.size()), &area,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
    area.left = std::min(area.left + size.cx, area.right);
  };
  put(notes.stopped, kNotesText);
  for (std::size_t i = 0; i < notes.verdicts.size(); ++i) {
    if (i > 0) put("; ", kNotesText);
    put(notes.verdicts[i].text, OutcomeColour(notes.verdicts[i].outcome));
  }
  put(notes.rest, kNotesText);
  SelectObject(dc, previous);
}

// TestsLbl and BuildLbl: the bar's caption centred over it, without background.
void TForm1::DrawBarCaption(HWND bar) {
  // ControlProc calls this after the bar has painted itself, so the caption lies on top. It paints
  // no background: an old caption goes away when the bar itself is painted again, which
  // ShowProgress asks for.
  const BarState& state = bar == TestsPB ? presenter_.TestsBar() : presenter_.BuildBar();
  const std::wstring caption = Widen(state.caption);
  HDC dc = GetDC(bar);
  RECT area;
  GetClientRect(bar, &area);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ previous = SelectObject(dc, font_);
  DrawTextW(dc, caption.c_str(), int(caption.size()), &area,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(bar, dc);
}

// Shows the change at once, together with the parts Measured has put off.
void TForm1::Changed(Parts parts) {
  Show(pending_ | parts);
}

// Readings are gathered in pending_ and shown at most once per kShowMs. If the last show was 10 ms
// ago, the timer is set to 23 ms; another reading at 20 ms sets the same timer to 13 ms, so the
// deadline stays and both are shown together. The unsigned subtraction stays right when the tick
// count wraps round to 0.
void TForm1::Measured(Parts parts) {
  pending_ |= parts;
  const DWORD since = GetTickCount() - shownAt_;
  if (since >= kShowMs)
    Show(pending_);
  else
    SetTimer(hwnd_, kShowTimer, kShowMs - since, nullptr);
}

void TForm1::Show(Parts parts) {
  // Cleared before anything is shown, so that a part reported meanwhile waits for the next show
  // instead of being lost. The caller may pass pending_ itself, since parts is a copy. A timer
  // message already in the queue finds nothing pending and redraws nothing.
  pending_ = 0;
  KillTimer(hwnd_, kShowTimer);
  shownAt_ = GetTickCount();
  if (parts & kSettingsPart) ShowSettings();
  if (parts & kButtonsPart) ShowButtons();
  if (parts & kAnovaPart) InvalidateRect(ANOVAPanel, nullptr, TRUE);
  if (parts & kProgressPart) ShowProgress();
  if (parts & kTablePart) ShowTable();
  if (parts & kNotesPart) ShowNotes();
  if (parts & kClosingPart) ShowClosing();
}

void TForm1::ShowSettings() {
  // Setting an edit's text sends EN_CHANGE to Command before SetText returns. While the flag is
  // set Command ignores it; otherwise half-shown settings would be written back to the presenter.
  updatingControls_ = true;
  const RunSettings& s = presenter_.Settings();
  SetText(CommandLineEdt, s.commandLine);
  SetText(TestsPerBuildSpinEdt, std::to_string(s.tests));
  SetText(PerformanceTokenEdt, s.perfToken);
  SetText(SignatureTokenEdt, s.sigToken);
  Button_SetCheck(WarmupCPUCb, s.warmup ? BST_CHECKED : BST_UNCHECKED);
  Button_SetCheck(VerifySigCb, s.verify ? BST_CHECKED : BST_UNCHECKED);
  // Setting one radio button from code does not clear the others in its group, so all three are
  // set.
  for (int i = 0; i < 3; ++i)
    Button_SetCheck(confidenceButtons_[i],
                    presenter_.ConfidenceIndex() == i ? BST_CHECKED : BST_UNCHECKED);
  updatingControls_ = false;
}

void TForm1::ShowButtons() {
  const ButtonStates& b = presenter_.Buttons();
  SetText(TestBtn, presenter_.BeginCaption());
  EnableWindow(TestBtn, b.begin);
  EnableWindow(UpdateEnginesBtn, b.updateEngines);
  EnableWindow(CopyTextBtn, b.copyText);
  EnableWindow(CopyImageBtn, b.copyImage);
  EnableMenuItem(moreMenu_, kCopyMarkdownItem, b.copyMarkdown ? MF_ENABLED : MF_GRAYED);
  EnableMenuItem(moreMenu_, kContinueItem,
                 presenter_.CanContinueInterrupted() ? MF_ENABLED : MF_GRAYED);
}

void TForm1::ShowProgress() {
  for (HWND bar : {TestsPB, BuildPB}) {
    const BarState& state = bar == TestsPB ? presenter_.TestsBar() : presenter_.BuildBar();
    // The range goes first, because the bar limits a position to the range in force.
    SendMessageW(bar, PBM_SETRANGE32, 0, state.maximum);
    SendMessageW(bar, PBM_SETPOS, state.value, 0);
    // A new caption alone would not make the bar repaint, and the caption is drawn as part of that
    // painting.
    InvalidateRect(bar, nullptr, TRUE);
  }
  SetText(TimeLbl, presenter_.TimeText());
}

// The grid shows the rows as they stand, with the current row selected and in view.
void TForm1::ShowTable() {
  // Selecting rows below raises LVN_ITEMCHANGED, which Notify must not take for the user's choice.
  updatingControls_ = true;
  ListView_SetItemCountEx(JvDBGrid1, presenter_.RowCount(), LVSICF_NOSCROLL);
  const int row = presenter_.CurrentRow();
  // The index -1 clears the selection of all rows first, so with no current row none stays
  // selected.
  ListView_SetItemState(JvDBGrid1, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row >= 0) {
    ListView_SetItemState(JvDBGrid1, row, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(JvDBGrid1, row, FALSE);
  }
  // The list view knows the number of rows but not that their contents changed. The header is
  // repainted too, as the title in bold may be another one.
  InvalidateRect(JvDBGrid1, nullptr, FALSE);
  InvalidateRect(ListView_GetHeader(JvDBGrid1), nullptr, FALSE);
  updatingControls_ = false;
}

void TForm1::ShowNotes() {
  const NotesLine& notes = presenter_.Notes();
  InvalidateRect(NotesLbl, nullptr, FALSE);
  const std::wstring tip = Widen(notes.tip);
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND;
  info.hwnd = hwnd_;
  // The window and this identifier must match those the tip was added with in CreateControls, or
  // the tooltip control finds no tip to update.
  info.uId = reinterpret_cast<UINT_PTR>(NotesLbl);
  info.lpszText = const_cast<wchar_t*>(tip.c_str());
  SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  // Must come before Layout, which looks at whether the line is visible to decide if the grid
  // gives up its last rows. SW_SHOWNA shows it without activating it.
  ShowWindow(NotesLbl, notes.Empty() ? SW_HIDE : SW_SHOWNA);
  Layout();
}

// Both controls are created visible, so the full show in FormShow is what first hides them when
// there is no wait.
void TForm1::ShowClosing() {
  const int show = presenter_.Waiting() ? SW_SHOW : SW_HIDE;
  ShowWindow(WaitLbl, show);
  ShowWindow(EndEngineBtn, show);
}

// The details follow the message in the same box: a plain box has no button for them.
void TForm1::ShowMessage(const std::string& text, const std::string& details) {
  const std::string shown = details.empty() ? text : text + "\r\n\r\n" + details;
  // The box runs a message loop of its own: timers and handed-off functions still reach the window
  // while it is open, and may call the presenter before this returns.
  MessageBoxW(hwnd_, Widen(shown).c_str(), kApplicationTitle, MB_OK);
}

bool TForm1::Confirm(const std::string& text) {
  // "No" is the default button, so Enter pressed at once does not confirm. A box that cannot be
  // shown counts as "No" too.
  return MessageBoxW(hwnd_, Widen(text).c_str(), L"Confirm",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void TForm1::ShowError(const std::string& text) {
  MessageBoxW(hwnd_, Widen(text).c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

void TForm1::PutText(const std::string& text) {
  PutClipboardText(hwnd_, text);
}

std::string TForm1::PutPicture(const std::vector<std::string>& lines) {
  // One drawing serves both uses: the clipboard gets it as a bitmap, the caller as JPEG bytes.
  const ReportPicture picture = DrawReportPicture(lines);
  PutClipboardPicture(hwnd_, DibBytes(picture));
  return JpegBytes(picture);
}

void TForm1::Close() {
  // Posted rather than sent, so the caller finishes before Handle takes the message and possibly
  // destroys the window.
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

}  // namespace korrimet
