// Any bytes as a run's JSON document: reading never fails other than with a message that
// names the file, and a document that is read holds what the comparisons rely on.
#include <cstdint>
#include <string>

#include "report/run_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto run = korrimet::ReadRunDocument(text, "fuzz.json", error);
  if (!run) {
    if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    return 0;
  }
  if (run->builds.empty() || run->builds.size() > 11) __builtin_trap();
  for (std::size_t i = 0; i < run->builds.size(); ++i) {
    const auto& build = run->builds[i];
    if (build.no < 1 || build.no > static_cast<int>(run->builds.size())) __builtin_trap();
    for (std::size_t j = 0; j < i; ++j)
      if (run->builds[j].no == build.no) __builtin_trap();
    if (build.readings.empty() || build.readings.size() != run->builds[0].readings.size())
      __builtin_trap();
    for (const std::int64_t reading : build.readings)
      if (reading < 1) __builtin_trap();
    if (!(build.average >= 0) || !(build.stdDev >= 0)) __builtin_trap();
    if (build.sha256 && build.sha256->size() != 64) __builtin_trap();
  }
  return 0;
}
