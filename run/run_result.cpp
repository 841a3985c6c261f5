/*
 * Read-only queries that return copies or values computed from a RunResult. Build and engine
 * numbers count from 1, so a lookup subtracts 1 to get the vector index.
 */
#include "run/run_result.h"

#include <algorithm>

namespace korrimet {

int RunResult::RoundReached() const {
  std::size_t round = 1;
  for (const BuildResult& build : builds) round = std::max(round, build.runs.size());
  return static_cast<int>(round);
}

std::vector<BuildRow> RunResult::Rows() const {
  std::vector<BuildRow> rows;
  for (const auto& build : builds) rows.push_back(build.row);
  return rows;
}

std::vector<std::int64_t> RunResult::Readings(int no) const {
  std::vector<std::int64_t> values;
  for (const auto& run : builds.at(static_cast<std::size_t>(no - 1)).runs)
    values.push_back(run.value);
  return values;
}

std::vector<std::int64_t> RunResult::WholeRounds(int no) const {
  std::vector<std::int64_t> values = Readings(no);
  // Only ever shortens: 7 readings with 6 rounds done lose the seventh.
  values.resize(std::min(values.size(), static_cast<std::size_t>(rounds)));
  return values;
}

std::optional<FileIdentity> RunResult::Identity(int no) const {
  // A no of 0 wraps to a huge index, which the size check turns into none.
  const auto at = static_cast<std::size_t>(no - 1);
  return at < identities.size() ? identities[at] : std::nullopt;
}

}  // namespace korrimet
