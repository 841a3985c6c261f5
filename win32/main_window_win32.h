#pragma once

// The main window on Windows, a second view of the window's presenter, made of the system's
// own controls: it builds them, forwards what the user does to the presenter and shows what
// the presenter says has changed.
//
// The window keeps the names its users' documentation gives it: TForm1 is the main window,
// controls are named by role and kind (TestsPerBuildSpinEdt, ConfidenceRG, JvDBGrid1 the
// results grid, a list view here), handlers by control and event (TestBtnClick,
// CopyBtnMouseUp).
#include <windows.h>
// The common controls build on windows.h.
#include <commctrl.h>

#include <string>
#include <vector>

#include "win32/add_engines_dlg_win32.h"
#include "win32/hand_off_win32.h"
#include "win32/measurement_dialog_win32.h"
#include "window/window_presenter.h"

namespace korrimet {

class TForm1 : private WindowView {
 public:
  TForm1(TAddEnginesDlg& engines, std::string settingsPath);
  ~TForm1() override;

  // Creates the window and shows it; false when the system refused.
  bool Create(HINSTANCE instance, int show);
  HWND Handle() const { return hwnd_; }
  // The window's keys that work wherever its focus is (Ctrl+O); true when message was one.
  bool TranslateKeys(MSG& message);

  // Handlers.
  void FormShow();
  void TestBtnClick();
  void UpdateEnginesBtnClick();
  void ConfidenceRGClick(int index);
  void CopyBtnMouseUp(HWND sender, bool ctrl);
  void JvDBGrid1TitleClick(int column);
  // Beyond the desktop tool: "More" with the measurement options and the verdict's Markdown.
  void MoreBtnClick();
  void MeasurementOptionsClick();

 private:
  static constexpr UINT_PTR kShowTimer = 1;      // gathers the changes that come with readings
  static constexpr int kCopyMarkdownItem = 300;  // "More" > "Copy verdict as Markdown"
  static constexpr int kContinueItem = 301;      // "More" > "Continue the interrupted run"

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id,
                                      DWORD_PTR self);
  LRESULT Handle(UINT message, WPARAM wp, LPARAM lp);
  void CreateControls();
  void CreateGridColumns();
  HWND Control(const wchar_t* kind, const wchar_t* text, DWORD style, int id);
  void SetFonts();
  void Layout();
  void Command(int id, int code, HWND from);
  LRESULT Notify(NMHDR* header);
  LRESULT DrawGrid(NMLVCUSTOMDRAW* draw);
  LRESULT DrawIndicator(HDC dc, int row);
  void DrawAnova(const DRAWITEMSTRUCT& item);
  void DrawNotes(const DRAWITEMSTRUCT& item);
  void DrawBarCaption(HWND bar);
  int Scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }

  // What the presenter says.
  void Changed(Parts parts) override;
  void Measured(Parts parts) override;
  void ShowMessage(const std::string& text, const std::string& details) override;
  bool Confirm(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void PutText(const std::string& text) override;
  std::string PutPicture(const std::vector<std::string>& lines) override;
  void Close() override;
  void Show(Parts parts);
  void ShowSettings();
  void ShowButtons();
  void ShowProgress();
  void ShowTable();
  void ShowNotes();
  void ShowClosing();

  TAddEnginesDlg& engines_;
  std::string settingsPath_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr, boldFont_ = nullptr, titleFont_ = nullptr;

  HWND Panel1 = nullptr;
  HWND CommandLineEdt = nullptr;
  HWND PerformanceTokenEdt = nullptr;
  HWND SignatureTokenEdt = nullptr;
  HWND TestsPerBuildSpinEdt = nullptr;
  HWND TestsPerBuildUpDown = nullptr;  // the spin edit's arrows
  HWND UpdateEnginesBtn = nullptr;
  HWND WarmupCPUCb = nullptr;
  HWND VerifySigCb = nullptr;
  HWND ResultsPanel = nullptr;
  HWND ConfidenceRG = nullptr;
  HWND confidenceButtons_[3] = {};
  HWND CopyTextBtn = nullptr;
  HWND CopyImageBtn = nullptr;
  HWND JvDBGrid1 = nullptr;
  HWND TestBtn = nullptr;
  HWND TestsPB = nullptr;
  HWND BuildPB = nullptr;
  HWND TimeLbl = nullptr;
  HWND ANOVAPanel = nullptr;  // draws ANOVALbl and PassFailLbl itself
  HWND MoreBtn = nullptr;     // its menu: the measurement options, the verdict's Markdown
  HMENU moreMenu_ = nullptr;  // CopyMarkdownAct among its items
  HACCEL keys_ = nullptr;
  HWND NotesLbl = nullptr;  // the verdicts and warnings of the last run, under the grid
  HWND WaitLbl = nullptr;   // over the grid while the close waits for the engine
  HWND EndEngineBtn = nullptr;
  HWND tips_ = nullptr;
  std::vector<HWND> labels_;  // the fixed captions
  MeasurementDialog measurementDialog_;

  Parts pending_ = 0;
  DWORD shownAt_ = 0;
  bool updatingControls_ = false;  // the controls show the presenter; not the user's edit

  // Declared last, so destroyed first: the presenter joins the worker, whose last hand-offs
  // go through handOff_.
  Win32HandOff handOff_;
  WindowPresenter presenter_;
};

}  // namespace korrimet
