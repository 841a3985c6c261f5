/*
 * Decides whether runs can be merged and lines their builds up with those of the first run.
 * MatchRuns first refuses runs that differ in command or number of builds and runs given twice,
 * then tries file hashes, and falls back to position if the hashes fail for even one run. The
 * fallback compares names unless the caller asked for position. The count check must stay ahead of
 * the name check, which indexes builds by the first run's count.
 */
#include "merge/run_matching.h"

#include <algorithm>

#include "text/display_names.h"

namespace korrimet {
namespace {

// The position in run of each of the first run's builds, by file; empty when the files
// differ or a run does not name them.
std::vector<std::size_t> BySha(const RunResult& first, const RunResult& run) {
  // Also true of a run with no identities at all; its order then comes out empty, which counts as
  // no match.
  const auto named = [](const RunResult& r) {
    return std::all_of(r.identities.begin(), r.identities.end(),
                       [](const auto& identity) { return identity.has_value(); });
  };
  if (!named(first) || !named(run)) return {};
  std::vector<std::size_t> order;
  // Marks positions already taken, so that two builds with the same file get one each. First run
  // A, B and this run B, A give the order 1, 0; A, A and A, A give 0, 1.
  std::vector<bool> used(run.identities.size(), false);
  for (const auto& build : first.identities) {
    std::size_t at = 0;
    while (at < run.identities.size() && (used[at] || run.identities[at]->sha256 != build->sha256))
      ++at;
    if (at == run.identities.size()) return {};
    used[at] = true;
    order.push_back(at);
  }
  return order;
}

bool SameRun(const RunResult& a, const RunResult& b) {
  // The counts are compared first, so that Readings is asked only for build numbers both runs
  // have.
  if (a.started != b.started || a.builds.size() != b.builds.size()) return false;
  for (int no = 1; no <= static_cast<int>(a.builds.size()); ++no)
    if (a.Readings(no) != b.Readings(no)) return false;
  return true;
}

std::string Unlike(const RunDocument& first, const RunDocument& doc) {
  const RunSettings& ours = first.result.settings;
  const RunSettings& theirs = doc.result.settings;
  if (theirs.commandLine != ours.commandLine)
    return doc.file + ": another command line (\"" + theirs.commandLine + "\", not \"" +
           ours.commandLine + "\")";
  if (doc.result.builds.size() != first.result.builds.size())
    return doc.file + ": other builds (" + std::to_string(doc.result.builds.size()) + ", not " +
           std::to_string(first.result.builds.size()) + ")";
  return "";
}

std::string Twice(const std::vector<RunDocument>& runs) {
  // Each pair is compared once, and the later run is the one named as the repeat.
  for (std::size_t i = 0; i < runs.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (SameRun(runs[j].result, runs[i].result))
        return runs[i].file + ": the same run as " + runs[j].file +
               " (the same start and readings); a run counts once";
  return "";
}

// Which builds go by other names in doc than in the first run, for the refusal.
std::string OtherNames(const RunDocument& first, const RunDocument& doc) {
  const auto ours = DisplayNames(first.result.settings.engines);
  const auto theirs = DisplayNames(doc.result.settings.engines);
  std::string named;
  // theirs is indexed by the first run's count, which Unlike has already found equal.
  for (std::size_t i = 0; i < ours.size(); ++i)
    if (ours[i] != theirs[i])
      named += (named.empty() ? "" : ", ") + std::string("build ") + std::to_string(i + 1) +
               " is \"" + theirs[i] + "\", not \"" + ours[i] + "\"";
  return named;
}

std::vector<std::size_t> InOrder(std::size_t builds) {
  std::vector<std::size_t> order(builds);
  for (std::size_t i = 0; i < builds; ++i) order[i] = i;
  return order;
}

}  // namespace

std::optional<RunMatching> MatchRuns(const std::vector<RunDocument>& runs, bool byPosition,
                                     std::string& error) {
  // runs must not be empty.
  const RunDocument& first = runs.front();
  for (const RunDocument& doc : runs)
    if (error = Unlike(first, doc); !error.empty()) return std::nullopt;
  if (error = Twice(runs); !error.empty()) return std::nullopt;
  RunMatching matching;
  for (const RunDocument& doc : runs) matching.orders.push_back(BySha(first.result, doc.result));
  // One empty order is enough to drop the hashes for all runs, so every run is matched in the same
  // way.
  const bool bySha = std::none_of(matching.orders.begin(), matching.orders.end(),
                                  [](const auto& order) { return order.empty(); });
  if (bySha) return matching;
  matching.by = byPosition ? BuildMatch::kPosition : BuildMatch::kName;
  // Replaces the hash orders already found too: with three builds each run gets 0, 1, 2.
  std::fill(matching.orders.begin(), matching.orders.end(), InOrder(first.result.builds.size()));
  if (byPosition) return matching;
  for (const RunDocument& doc : runs)
    if (const std::string other = OtherNames(first, doc); !other.empty()) {
      error = doc.file + ": not the builds of " + first.file + " (their files differ, and " +
              other + "); --by-position merges them as build 1, 2, ... all the same";
      return std::nullopt;
    }
  return matching;
}

std::string MatchKey(BuildMatch by) {
  switch (by) {
    case BuildMatch::kSha256:
      return "sha256";
    case BuildMatch::kName:
      return "name";
    case BuildMatch::kPosition:
      return "position";
  }
  return "";
}

}  // namespace korrimet
