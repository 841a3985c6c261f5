// Any bytes as the settings file, in memory: loading never fails and every value is in its
// range; the settings written into that text read back the same, and a second write
// changes nothing.
#include <cstdint>
#include <string>

#include "window/settings_file.h"

namespace {

bool Same(const korrimet::Settings& a, const korrimet::Settings& b) {
  const korrimet::RunSettings &x = a.run, &y = b.run;
  return x.commandLine == y.commandLine && x.tests == y.tests && x.perfToken == y.perfToken &&
         x.sigToken == y.sigToken && x.warmup == y.warmup && a.confidence == b.confidence &&
         x.engines == y.engines && x.cpus == y.cpus && x.concurrent == y.concurrent &&
         x.targetPrecisionPct == y.targetPrecisionPct;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const korrimet::Settings s = korrimet::SettingsFromText(text);
  if (s.run.tests < 1 || s.run.tests > 1000) __builtin_trap();
  if (s.confidence < -1 || s.confidence > 2) __builtin_trap();
  if (s.run.engines.size() > 11) __builtin_trap();
  const std::string saved = korrimet::SettingsText(text, s);
  if (!Same(korrimet::SettingsFromText(saved), s)) __builtin_trap();
  if (korrimet::SettingsText(saved, s) != saved) __builtin_trap();
  return 0;
}
