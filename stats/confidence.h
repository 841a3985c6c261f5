#pragma once

// The confidence a run is judged at: the window's three-way choice and the runner's
// --confidence. One table gives each choice its label and its significance level.
#include <string_view>

#include "stats/extended.h"

namespace korrimet {

// In the order of the window's choices; kNone is a settings file that selects none.
enum class Confidence { k99_5, k99, k95, kNone };

struct ConfidenceLevel {
  std::string_view label;    // "99.5%", "99%", "95%"; empty for kNone
  std::string_view percent;  // "99.5", "99", "95"; empty for kNone
  Extended alpha;            // significance level
};

// kNone is judged like 95 %: an index outside the three choices looks up 0.05.
const ConfidenceLevel& LevelOf(Confidence confidence);

// The choice whose percent is text ("99.5", "99", "95"); kNone for any other text.
Confidence ConfidenceOfPercent(std::string_view text);

// The choice at a window index (0, 1, 2); any other index is kNone.
Confidence ConfidenceAt(int index);
int IndexOf(Confidence confidence);  // -1 for kNone

}  // namespace korrimet
