// Any bytes as a saved document, a run's or a merge's: reading never fails other than with
// a message that names the file, and a document that is read holds what the comparisons
// and the drawings rely on.
#include <cstdint>
#include <string>

#include "documents/run_document.h"
#include "documents/saved_run.h"
#include "merge/merge_document.h"

namespace {

void CheckSavedRun(const std::string& text) {
  std::string error;
  const auto saved = korrimet::ReadSavedRun(text, "fuzz.json", error);
  if (!saved) {
    if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    return;
  }
  const auto& result = saved->result;
  if (result.builds.size() != result.settings.engines.size()) __builtin_trap();
  for (std::size_t i = 0; i < result.builds.size(); ++i) {
    const auto& build = result.builds[i];
    if (build.row.no != static_cast<int>(i + 1)) __builtin_trap();
    if (build.runs.size() != static_cast<std::size_t>(result.rounds)) __builtin_trap();
    for (std::size_t k = 0; k < build.runs.size(); ++k)
      if (build.runs[k].test != static_cast<int>(k + 1) || build.runs[k].value < 1)
        __builtin_trap();
  }
  if (result.TestsPerBuild() > result.rounds) __builtin_trap();
}

void CheckMerge(const std::string& text) {
  std::string error;
  const auto merge = korrimet::ReadMergeDocument(text, "fuzz.json", error);
  if (!merge) {
    if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    return;
  }
  for (const auto& pair : merge->pairs)
    if (pair.build < 1 || pair.build > 11 || pair.against < 1 || pair.against > 11)
      __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  CheckSavedRun(text);
  CheckMerge(text);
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
