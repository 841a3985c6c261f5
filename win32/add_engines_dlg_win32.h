#pragma once

// The engine list dialog on Windows, with the system's controls: the list of engine
// executables (several selection, a pop-up menu, Delete), "Add Engines" through the
// system's open-file chooser, and "Close". It keeps the names its users' documentation
// gives it (TAddEnginesDlg, EnginesLstBx, AddEnginesBtnClick, ...).
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "window/engine_list.h"

namespace korrimet {

class TAddEnginesDlg {
 public:
  TAddEnginesDlg();
  ~TAddEnginesDlg();

  int MaxEngines = 11;

  std::vector<std::string> Engines() const { return list_.Engines(); }
  void SetEngines(const std::vector<std::string>& engines) { list_ = EngineList(engines); }

  // Shows the dialog in the middle of the screen and returns when it has closed; owner
  // cannot be used meanwhile.
  void ShowModal(HWND owner, int dpi);

  // The file chooser; a test may put its own in its place.
  std::function<std::vector<std::string>(HWND owner)> chooseFiles;

  // Handlers.
  void FormShow();
  void AddEnginesBtnClick();
  void Deleteengine1Click();
  void Setascontrolbaseengine1Click();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp, UINT_PTR id,
                                   DWORD_PTR self);
  LRESULT Handle(UINT message, WPARAM wp, LPARAM lp);
  void CreateControls();
  void ShowList();
  void UpdateAddButton();

  EngineList list_;
  HWND hwnd_ = nullptr;
  HWND EnginesLstBx = nullptr;
  HWND AddEnginesBtn = nullptr;
  HWND CloseBtn = nullptr;
  HMENU menu_ = nullptr;  // Deleteengine1, Setascontrolbaseengine1
  HFONT font_ = nullptr, listFont_ = nullptr;
  int dpi_ = 96;
  bool open_ = false;
};

// The system's open-file chooser for executables, several at once, only existing files.
std::vector<std::string> ChooseExecutables(HWND owner);

}  // namespace korrimet
