#pragma once

// The measurement options beyond the desktop tool's own, on Windows: the CPUs the engines
// run on, the builds of a round side by side, the order of the builds in each round, and when
// a run may stop early. What the fields may hold is the core's rule; this dialog shows it.
#include <windows.h>

#include "run/run_settings.h"

namespace korrimet {

class MeasurementDialog {
 public:
  MeasurementDialog() = default;
  MeasurementDialog(const MeasurementDialog&) = delete;
  MeasurementDialog& operator=(const MeasurementDialog&) = delete;
  ~MeasurementDialog();

  // Shows the options of settings over owner and, when the user confirms, writes them back.
  void Edit(HWND owner, int dpi, RunSettings& settings);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT message, WPARAM wp, LPARAM lp);
  void CreateControls();
  void OkClick();

  RunSettings* settings_ = nullptr;
  int dpi_ = 96;
  bool open_ = false;
  HWND hwnd_ = nullptr;
  HWND cpus_ = nullptr;
  HWND concurrent_ = nullptr;
  HWND order_ = nullptr;
  HWND precision_ = nullptr;
  HWND untilClear_ = nullptr;
  HWND problem_ = nullptr;  // why the fields are no options, in red
  HFONT font_ = nullptr;
};

}  // namespace korrimet
