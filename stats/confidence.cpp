/*
 * Keeps each confidence choice's labels and significance level in one table and converts between
 * choices, percent texts and window indices.
 */
#include "stats/confidence.h"

#include <array>

namespace korrimet {
namespace {

// Rows must follow the order of Confidence, because LevelOf uses the enum's value as the
// subscript; reordering one alone would pair a choice with another's alpha.
constexpr std::array<ConfidenceLevel, 4> kLevels = {{
    {"99.5%", "99.5", 0.005L},
    {"99%", "99", 0.01L},
    {"95%", "95", 0.05L},
    {"", "", 0.05L},
}};

}  // namespace

const ConfidenceLevel& LevelOf(Confidence confidence) {
  return kLevels[static_cast<int>(confidence)];
}

Confidence ConfidenceOfPercent(std::string_view text) {
  for (Confidence c : {Confidence::k99_5, Confidence::k99, Confidence::k95})
    if (LevelOf(c).percent == text) return c;
  return Confidence::kNone;
}

Confidence ConfidenceAt(int index) {
  return index >= 0 && index <= 2 ? static_cast<Confidence>(index) : Confidence::kNone;
}

int IndexOf(Confidence confidence) {
  return confidence == Confidence::kNone ? -1 : static_cast<int>(confidence);
}

}  // namespace korrimet
