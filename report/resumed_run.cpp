/*
 * Describes the breaks in a continued run: the rounds it was resumed at, and how the machine then
 * differed. The first entry of result.parts is the run's original start and each further one a
 * resumption, so the loops begin at index 1, and a run with one part or none gives empty results.
 */
#include "report/resumed_run.h"

#include <cmath>
#include <cstdio>

namespace korrimet {
namespace {

// A load that differs by less than this is the same machine at rest.
constexpr double kLoadChange = 0.5;

std::string Load(double load) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", load);
  return text;
}

std::string Governors(const NoiseFacts& noise) {
  std::string text;
  for (const auto& [cpu, governor] : noise.governors)
    if (text.find(governor) == std::string::npos) text += (text.empty() ? "" : ", ") + governor;
  return text.empty() ? "none" : text;
}

std::vector<std::string> Changes(const RunPart& first, const RunPart& later) {
  std::vector<std::string> changes;
  if (first.bootId != later.bootId) changes.push_back("the machine was started again");
  if (first.os != later.os) changes.push_back("the system changed (" + later.os + ")");
  if (first.processor != later.processor)
    changes.push_back("the processor changed (" + later.processor + ")");
  if (first.noise.governors != later.noise.governors)
    changes.push_back("the governor changed (" + Governors(first.noise) + ", then " +
                      Governors(later.noise) + ")");
  const auto &a = first.noise.loadAverage, &b = later.noise.loadAverage;
  // A load missing from either part is no change. The limit is inclusive: 0.25 against 0.75
  // differs by exactly 0.5 and is reported.
  if (a && b && std::fabs(*a - *b) >= kLoadChange)
    changes.push_back("the load average was " + Load(*a) + ", then " + Load(*b));
  return changes;
}

}  // namespace

std::vector<int> ResumedRounds(const RunResult& result) {
  std::vector<int> rounds;
  for (std::size_t i = 1; i < result.parts.size(); ++i)
    rounds.push_back(result.parts[i].firstRound);
  return rounds;
}

std::string ResumedText(const RunResult& result) {
  const std::vector<int> rounds = ResumedRounds(result);
  if (rounds.empty()) return "";
  std::string text = rounds.size() == 1 ? "resumed at round " : "resumed at rounds ";
  // The last round is joined with "and", those between with commas: "resumed at rounds 13, 20 and
  // 31".
  for (std::size_t i = 0; i < rounds.size(); ++i)
    text += (i == 0 ? "" : i + 1 == rounds.size() ? " and " : ", ") + std::to_string(rounds[i]);
  return text;
}

std::vector<std::string> ResumeWarnings(const RunResult& result) {
  std::vector<std::string> warnings;
  for (std::size_t i = 1; i < result.parts.size(); ++i) {
    // The comparison is with the first part, not the one just before, so a lasting change is named
    // again for each later part. Taking front() is valid because the loop body needs at least two
    // parts.
    const std::vector<std::string> changes = Changes(result.parts.front(), result.parts[i]);
    std::string warning = "the run was resumed at round " +
                          std::to_string(result.parts[i].firstRound) + " after a break";
    for (std::size_t c = 0; c < changes.size(); ++c) warning += (c == 0 ? ": " : "; ") + changes[c];
    warnings.push_back(warning + (changes.empty()
                                      ? ": nothing on the machine changed that the run can see"
                                      : ": readings before and after may differ for it"));
  }
  return warnings;
}

}  // namespace korrimet
