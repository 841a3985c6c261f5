#pragma once

// The engine list as its dialog edits it: the executables a run tests, in order, the first
// the control build. The same file may stand in it twice; each entry is a build of its own.
#include <string>
#include <vector>

#include "run/run_settings.h"

namespace korrimet {

// The engine file chooser's first size in pixels at 96 dots per inch, in both windows: a
// useful part of a folder of builds at once.
inline constexpr int kChooserWidth = 450;
inline constexpr int kChooserHeight = 500;

class EngineList {
 public:
  explicit EngineList(std::vector<std::string> engines = {}, int limit = RunSettings::kMaxEngines)
      : engines_(std::move(engines)), limit_(limit) {}

  const std::vector<std::string>& Engines() const { return engines_; }
  // "Add Engines" is offered while the list is below its limit.
  bool CanAdd() const { return static_cast<int>(engines_.size()) < limit_; }
  // Appends files in order until the list is full; the rest are ignored.
  void Add(const std::vector<std::string>& files);
  // Removes every entry whose index is in selected; the others close up in order.
  void Delete(const std::vector<int>& selected);
  // Swaps the focused entry with the first, which makes it the control build.
  void SetAsControl(int focused);
  // The entries as the list shows them: the first followed by "(control)", and one whose
  // file is not there by "(missing)", so that a build kept through a rebuild is seen as gone.
  std::vector<std::string> Labels() const;

 private:
  std::vector<std::string> engines_;
  int limit_;
};

}  // namespace korrimet
