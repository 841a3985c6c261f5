// Any bytes as a run's journal: the reader never fails but by refusing, and what it reads
// holds whole rounds only; written again as records, it reads back the same.
#include <cstdint>
#include <string>

#include "journal/journal_reader.h"

namespace {

std::string Records(const korrimet::Journal& journal) {
  const korrimet::RunResult& r = journal.result;
  std::string text = korrimet::StartRecord(journal.start) + "\n";
  for (int t = 1; t <= r.rounds; ++t)
    for (const korrimet::BuildResult& build : r.builds)
      text += korrimet::MeasuredRecord(build.row.no, build.runs[t - 1]) + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto journal = korrimet::ReadJournal(text, error);
  if (!journal) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const korrimet::RunResult& r = journal->result;
  if (journal->keptBytes > static_cast<std::int64_t>(size)) __builtin_trap();
  if (r.rounds > r.settings.tests) __builtin_trap();
  for (const korrimet::BuildResult& build : r.builds)
    if (static_cast<int>(build.runs.size()) != r.rounds) __builtin_trap();
  // Order and sort-key differences aside, the readings survive being written again.
  const auto again = korrimet::ReadJournal(Records(*journal), error);
  if (!again || again->result.rounds != r.rounds) __builtin_trap();
  for (std::size_t b = 0; b < r.builds.size(); ++b)
    if (again->result.Readings(static_cast<int>(b + 1)) != r.Readings(static_cast<int>(b + 1)))
      __builtin_trap();
  return 0;
}
