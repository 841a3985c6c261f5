// Any bytes as a saved document, a run's or a merge's: reading never fails other than with
// a message that names the file, and a document that is read holds what the comparisons
// and the drawings rely on.
#include <cstdint>
#include <string>

#include "documents/run_document.h"
#include "merge/merge_document.h"

namespace {

// Either the text is refused with an error that starts with the file's name, or each rule below
// holds for the result; a trap is how the fuzzer learns of a breach.
void CheckRun(const std::string& text) {
  std::string error;
  const auto saved = korrimet::ReadRunDocument(text, "fuzz.json", error);
  if (!saved) {
    if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    return;
  }
  const auto& result = saved->result;
  if (result.builds.empty() || result.builds.size() > 11) __builtin_trap();
  // Builds, engines and identities are parallel lists: index i means the same build in all three.
  if (result.builds.size() != result.settings.engines.size()) __builtin_trap();
  if (result.identities.size() != result.builds.size()) __builtin_trap();
  for (std::size_t i = 0; i < result.builds.size(); ++i) {
    const auto& build = result.builds[i];
    if (build.row.no != static_cast<int>(i + 1)) __builtin_trap();
    const auto rounds = static_cast<std::size_t>(result.rounds);
    // A build may have one run beyond the complete rounds, as when a run stops partway through a
    // round: 3 rounds allow 3 or 4 runs.
    if (rounds < 1 || build.runs.size() < rounds || build.runs.size() > rounds + 1)
      __builtin_trap();
    for (std::size_t k = 0; k < build.runs.size(); ++k)
      if (build.runs[k].test != static_cast<int>(k + 1) || build.runs[k].value < 1)
        __builtin_trap();
    // Written as a negated >= so that NaN, for which every comparison is false, traps too.
    if (!(build.row.average >= 0) || !(build.row.stdDev >= 0)) __builtin_trap();
    if (build.row.worst > build.row.best) __builtin_trap();
    // A build may lack an identity, but one that is present carries a SHA-256 of 64 characters.
    const auto& identity = result.identities[i];
    if (identity && identity->sha256.size() != 64) __builtin_trap();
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
  // Pairs hold build numbers counted from 1, not indexes, with the same limit of 11 as a run.
  for (const auto& pair : merge->pairs)
    if (pair.build < 1 || pair.build > 11 || pair.against < 1 || pair.against > 11)
      __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckRun(text);
  CheckMerge(text);
  return 0;
}
