#pragma once

// A merge as the JSON document that korrimet-plot draws and scripts read.
#include <string>

#include "merge/merge.h"

namespace korrimet {

std::string MergeJson(const MergeResult& merge);

}  // namespace korrimet
