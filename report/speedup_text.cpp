#include "report/speedup_text.h"

#include <cstdio>

namespace korrimet {
namespace {

std::string Percent(Extended value, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

}  // namespace

std::string SpeedupText(Extended percent, Extended lowPct, Extended highPct) {
  return Percent(percent, "%+.3f%%") + " (" + Percent(lowPct, "%+.3f%%") + " .. " +
         Percent(highPct, "%+.3f%%") + ")";
}

std::string PercentText(Extended percent, bool sign) {
  return Percent(percent, sign ? "%+.2f%%" : "%.2f%%");
}

std::string IntervalText(Extended lowPct, Extended highPct) {
  return PercentText(lowPct) + " .. " + PercentText(highPct);
}

std::string TargetText(Extended percent) {
  return Percent(percent, "%g%%");
}

std::string LevelText(Confidence confidence) {
  return Percent((1 - LevelOf(confidence).alpha) * 100, "%g%%");
}

}  // namespace korrimet
