#pragma once

// The journals of a folder: the runs that can be continued, and the done ones, of which
// the newest few are kept.
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_reader.h"

namespace korrimet {

// Done journals kept beyond their run, newest first; older ones are removed.
inline constexpr int kDoneJournalsKept = 5;

struct JournalEntry {
  std::string path;
  std::optional<Journal> journal;  // none when it cannot be read; error says why
  std::string error;
  bool locked = false;  // a live run holds it
};

// Every journal of folder, newest first; none when the folder does not exist.
std::vector<JournalEntry> ListJournals(const std::string& folder);

// The newest unfinished, unlocked, readable journal of host, if any.
std::optional<JournalEntry> NewestUnfinished(const std::vector<JournalEntry>& entries,
                                             const std::string& host);
// Whether the entry is a run that can still be continued by someone.
bool Unfinished(const JournalEntry& entry);

// Removes the done journals of folder beyond the newest kDoneJournalsKept.
void PruneDoneJournals(const std::string& folder);

// One line of the list: started, builds by name, rounds done of rounds asked, command, host.
std::string JournalLine(const Journal& journal);

}  // namespace korrimet
