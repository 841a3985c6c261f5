/*
 * Keeps engine paths in an order where index 0 is the control, so edits work by index, and labels
 * are derived from position and a check of the file at each call.
 */
#include "window/engine_list.h"

#include <algorithm>
#include <utility>

#include "run/engine_file.h"

namespace korrimet {

void EngineList::Add(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (!CanAdd()) break;
    engines_.push_back(file);
  }
}

void EngineList::Delete(const std::vector<int>& selected) {
  // From the last entry to the first, so that each index still names its entry.
  for (int i = static_cast<int>(engines_.size()) - 1; i >= 0; --i)
    if (std::find(selected.begin(), selected.end(), i) != selected.end())
      engines_.erase(engines_.begin() + i);
}

void EngineList::SetAsControl(int focused) {
  // Index 0 is already the control, and an index outside the list, such as -1, changes nothing.
  if (focused > 0 && focused < static_cast<int>(engines_.size()))
    std::swap(engines_[0], engines_[static_cast<std::size_t>(focused)]);
}

std::vector<std::string> EngineList::Labels() const {
  std::vector<std::string> labels;
  for (const std::string& engine : engines_) {
    // labels is empty only while the first entry is being labelled.
    std::string label = engine + (labels.empty() ? " (control)" : "");
    if (CheckEngineFile(engine).problem == EngineFileProblem::kMissing) label += " (missing)";
    labels.push_back(label);
  }
  return labels;
}

}  // namespace korrimet
