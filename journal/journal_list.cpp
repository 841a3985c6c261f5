#include "journal/journal_list.h"

#include <algorithm>
#include <filesystem>

#include "journal/journal_file.h"
#include "text/display_names.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

// "2026-12-16 14:02 UTC" of seconds since 1970-01-01 UTC.
std::string Minute(std::int64_t seconds) {
  std::string iso = IsoUtc(seconds);  // 2026-12-16T14:02:11Z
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
  for (const std::string& a : arguments)
    words.push_back(a.empty() || a.find_first_of(" \t'") != std::string::npos ? "'" + a + "'" : a);
  return Joined(words, " ");
}

JournalEntry ReadEntry(const std::string& path) {
  JournalEntry entry{path, std::nullopt, "", JournalLocked(path)};
  std::string text;
  if (!ReadJournalText(path, text, entry.error)) return entry;
  entry.journal = ReadJournal(text, entry.error);
  return entry;
}

}  // namespace

std::vector<JournalEntry> ListJournals(const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& file : std::filesystem::directory_iterator(Utf8Path(folder), ec))
    if (file.path().extension() == ".jsonl") paths.push_back(PathText(file.path()));
  // Names begin with the run's start in UTC, so that the newest sorts last.
  std::sort(paths.rbegin(), paths.rend());
  std::vector<JournalEntry> entries;
  for (const std::string& path : paths) entries.push_back(ReadEntry(path));
  return entries;
}

bool Unfinished(const JournalEntry& entry) {
  return !entry.journal || !entry.journal->done;
}

std::optional<JournalEntry> NewestUnfinished(const std::vector<JournalEntry>& entries,
                                             const std::string& host) {
  for (const JournalEntry& entry : entries)
    if (entry.journal && !entry.journal->done && !entry.locked &&
        entry.journal->start.part.host == host)
      return entry;
  return std::nullopt;
}

void PruneDoneJournals(const std::string& folder) {
  int done = 0;
  for (const JournalEntry& entry : ListJournals(folder)) {
    if (!entry.journal || !entry.journal->done || entry.locked) continue;
    std::error_code ec;
    if (++done > kDoneJournalsKept) std::filesystem::remove(Utf8Path(entry.path), ec);
  }
}

std::string JournalLine(const Journal& journal) {
  const JournalStart& s = journal.start;
  const std::string command =
      s.arguments.empty() ? "the window: " + s.settings.commandLine : Command(s.arguments);
  return Minute(s.started) + "  " + Joined(DisplayNames(s.settings.engines), ", ") + "  " +
         std::to_string(journal.result.rounds) + " of " + std::to_string(s.settings.tests) +
         " rounds  " + command + "  on " + s.part.host;
}

}  // namespace korrimet
