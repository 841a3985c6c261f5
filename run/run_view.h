#pragma once

// The window members that the worker's hand-offs touch. Every call but Done() is made on
// the user-interface thread; Done() is shared by both threads.
#include <atomic>
#include <string>

#include "run/results_table.h"
#include "stats/extended.h"

namespace korrimet {

class RunView {
 public:
  virtual ~RunView() = default;

  virtual std::atomic<bool>& Done() = 0;

  virtual void SetTimeCaption(const std::string& caption) = 0;
  virtual void SetBuildLabel(const std::string& caption) = 0;
  virtual void SetBuildProgress(int position) = 0;
  virtual void SetBuildProgressMax(int maximum) = 0;
  virtual void SetTestsProgress(int position) = 0;

  virtual void AppendRow(const BuildRow& row) = 0;
  virtual void UpdateRow(std::int32_t no, const RowUpdate& values, bool verify) = 0;
  // Each reading of a successful run, for views that keep them all; the window does not.
  virtual void RecordReading(int /*build*/, int /*test*/, std::int64_t /*value*/) {}
  virtual bool RunLengthOK() const = 0;
  virtual void SetRunLengthOK(bool ok) = 0;

  virtual void SetOmnibusFValue(Extended f) = 0;
  virtual void ConfidenceRGClick() = 0;
  // A plain message box; returns when the user has closed it.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace korrimet
