#pragma once

// A run's journal read back into the model the worker fills, so that the run can go on
// where it stopped. A torn last record (the tool or the machine stopped while writing it)
// is dropped with a note; damage anywhere else is refused with the line it is on.
#include <cstdint>
#include <optional>
#include <string>

#include "journal/journal_records.h"
#include "run/run_result.h"

namespace korrimet {

// Journals are refused beyond this size before they are read.
inline constexpr std::size_t kMaxJournalBytes = std::size_t{64} << 20;

struct Journal {
  JournalStart start;
  // The settings, the start, the engines' identities and the parts of the run, and every
  // build's runs of the rounds that all builds finished (rounds of them); testSeconds is
  // their time. A round that was under way at a break is not kept: it runs again whole.
  RunResult result;
  std::int64_t lastProcess = 0;  // the engine started last (its process id); 0 for none
  bool done = false;             // the run ended normally and wrote its outputs
  std::int64_t keptBytes = 0;    // the length of the records read; a torn one lies beyond
  std::string note;              // what was dropped, if anything
};

// None with the reason in error: "line 7: build: 12 is not a build of the list (1 to 3)".
std::optional<Journal> ReadJournal(const std::string& text, std::string& error);

}  // namespace korrimet
