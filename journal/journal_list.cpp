/*
 * Finds the journals of a folder, reads them for the list, and clears away old done ones.
 * JournalPaths gives the order, newest first, on which both ListJournals and PruneDoneJournals
 * build, and NewestUnfinished relies on its entries still being in it. Listing parses whole
 * journals, while pruning looks only at the last bytes of each.
 */
#include "journal/journal_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "journal/journal_file.h"
#include "journal/journal_records.h"
#include "text/display_names.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

// "2026-12-16 14:02 UTC" of seconds since 1970-01-01 UTC.
std::string Minute(std::int64_t seconds) {
  std::string iso = IsoUtc(seconds);  // 2026-12-16T14:02:11Z
  // Characters 0 to 9 are the date and 11 to 15 the hour and minute; the T and the seconds are
  // left out.
  return iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC";
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

// The command as a shell would take it back: words with blanks, or none, in quotes.
std::string Command(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"korrimet-cli"};
  // An empty argument becomes '', so that it still shows as a word.
  for (const std::string& a : arguments)
    words.push_back(a.empty() || a.find_first_of(" \t'") != std::string::npos ? "'" + a + "'" : a);
  return Joined(words, " ");
}

// A done journal ends with the done record, after which nothing is written; its last bytes
// say so without reading the thousands of records before them.
bool EndsDone(const std::string& path) {
  const std::string done = DoneRecord() + "\n";
  std::ifstream in(Utf8Path(path), std::ios::binary | std::ios::ate);
  // Opened at its end, the stream's position is the file's size. A file that cannot be opened
  // counts as 0 bytes, hence as not done.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size < static_cast<std::streamoff>(done.size())) return false;
  std::string tail(done.size(), '\0');
  in.seekg(size - static_cast<std::streamoff>(done.size()));
  return in.read(tail.data(), static_cast<std::streamsize>(tail.size())) && tail == done;
}

std::vector<std::string> JournalPaths(const std::string& folder) {
  std::vector<std::string> paths;
  // With ec, a folder that is missing gives an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& file : std::filesystem::directory_iterator(Utf8Path(folder), ec))
    if (file.path().extension() == ".jsonl") paths.push_back(PathText(file.path()));
  // Names begin with the run's start in UTC, so that the newest sorts first.
  std::sort(paths.rbegin(), paths.rend());
  return paths;
}

JournalEntry ReadEntry(const std::string& path) {
  // The lock is asked first, so an entry whose text cannot be read still tells whether a run holds
  // it.
  JournalEntry entry{path, std::nullopt, "", JournalLocked(path)};
  std::string text;
  if (!ReadJournalText(path, text, entry.error)) return entry;
  entry.journal = ReadJournal(text, entry.error);
  return entry;
}

}  // namespace

std::vector<JournalEntry> ListJournals(const std::string& folder) {
  std::vector<JournalEntry> entries;
  for (const std::string& path : JournalPaths(folder)) entries.push_back(ReadEntry(path));
  return entries;
}

bool Unfinished(const JournalEntry& entry) {
  // A journal that cannot be read counts as unfinished, as nothing shows that its run ended.
  return !entry.journal || !entry.journal->done;
}

std::optional<JournalEntry> NewestUnfinished(const std::vector<JournalEntry>& entries,
                                             const std::string& host) {
  // The first match is the newest, given the order of ListJournals.
  for (const JournalEntry& entry : entries)
    if (entry.journal && !entry.journal->done && !entry.locked &&
        entry.journal->start.part.host == host)
      return entry;
  return std::nullopt;
}

void PruneDoneJournals(const std::string& folder) {
  int done = 0;
  for (const std::string& path : JournalPaths(folder)) {
    // Skipped before the count, so unfinished and locked journals use up none of the kept places.
    if (!EndsDone(path) || JournalLocked(path)) continue;
    std::error_code ec;
    // With seven done journals the first five stay and the two oldest go. A failed removal is
    // passed over.
    if (++done > kDoneJournalsKept) std::filesystem::remove(Utf8Path(path), ec);
  }
}

std::string JournalLine(const Journal& journal) {
  const JournalStart& s = journal.start;
  // A run without arguments was started from the window, so its engine command line is shown
  // instead.
  const std::string command =
      s.arguments.empty() ? "the window: " + s.settings.commandLine : Command(s.arguments);
  return Minute(s.started) + "  " + Joined(DisplayNames(s.settings.engines), ", ") + "  " +
         std::to_string(journal.result.rounds) + " of " + std::to_string(s.settings.tests) +
         " rounds  " + command + "  on " + s.part.host;
}

}  // namespace korrimet
