/*
 * Lists unfinished runs from their journals, or takes one up again where its journal stops.
 * RunResume picks the journal, the named one or this host's newest, and Continue checks it, moves
 * to the run's working folder, rebuilds its options and hands everything to RunTests. The checks
 * come before the wait for a left engine and before the first write to the journal, so a refused
 * run gains no new part.
 */
#include "cli/resume_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "cli/exit_code.h"
#include "cli/test_run.h"
#include "journal/continue_check.h"
#include "journal/engine_wait.h"
#include "journal/host_identity.h"
#include "journal/journal_folder.h"
#include "journal/journal_list.h"
#include "text/control_escapes.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

int ListUnfinished(const std::string& folder) {
  bool any = false;
  for (const JournalEntry& entry : ListJournals(folder)) {
    if (!Unfinished(entry)) continue;
    // The heading waits for the first unfinished entry, so a folder that holds only finished runs
    // gets the other message alone.
    if (!any) std::cout << "Unfinished runs in " << folder << ", newest first:\n";
    any = true;
    std::cout << entry.path << (entry.locked ? "  (still running)" : "") << "\n  "
              << EscapeControls(entry.journal ? JournalLine(*entry.journal) : entry.error) << "\n";
  }
  if (!any) std::cout << "No unfinished runs in " << folder << ".\n";
  return kComplete;
}

// Two engines never run at once: the one a killed run left behind ends first.
void WaitForLeftEngine(const Journal& journal) {
  const std::int64_t engine = LeftEngine(journal);
  if (engine == 0) return;
  std::cerr << "Waiting for the engine that was running (process " << engine << ") to end...\n";
  WaitForEngine(engine);
}

// The options the run began with, so that it writes the same outputs; its engines by the
// paths that were checked.
std::optional<CliOptions> OptionsOf(const Journal& journal, int& exitCode) {
  std::vector<std::string> arguments{"korrimet-cli"};
  arguments.insert(arguments.end(), journal.start.arguments.begin(), journal.start.arguments.end());
  std::optional<CliOptions> options;
  // A run recorded without arguments gets default options and skips the parsing, so it cannot fail
  // here; only ParseOptions can leave options empty.
  if (journal.start.arguments.empty())
    options.emplace();
  else
    options = ParseOptions(arguments, exitCode);
  // The recorded settings replace whatever the parsing put into run, so the continued rounds use
  // the same settings as the earlier ones.
  if (options) options->run = journal.start.settings;
  return options;
}

int Continue(const std::string& path) {
  Journal journal;
  std::string error;
  // Reopen fills journal, or error when it returns nothing, so neither is read before this line.
  // The reopened journal is then owned by continued, which lives until RunTests returns.
  ContinuedRun continued{RunJournal::Reopen(path, journal, error), {}};
  if (!continued.journal) {
    std::cerr << error << "\n";
    return kUsage;
  }
  if (!journal.note.empty()) std::cerr << path << ": " << journal.note << "\n";
  if (const std::string refused = ContinueRefusal(journal); !refused.empty()) {
    std::cerr << path << ": " << refused << "\n";
    return kUsage;
  }
  std::error_code ec;
  // Relative paths are resolved against the current folder, so the move comes before the options
  // are parsed and the outputs written. The journal's own path, given relative to the caller's
  // folder, has been opened by then.
  std::filesystem::current_path(Utf8Path(journal.start.folder), ec);
  if (ec) {
    std::cerr << path << ": the run's working folder " << journal.start.folder << ": "
              << ec.message() << "\n";
    return kUsage;
  }
  int exitCode = kUsage;
  std::optional<CliOptions> options = OptionsOf(journal, exitCode);
  if (!options) return exitCode;
  WaitForLeftEngine(journal);
  // With 4 rounds in the journal the run goes on at round 5.
  const int round = journal.result.rounds + 1;
  continued.earlier = journal.result;
  continued.earlier.parts.push_back(PartNow(round, journal.start.settings));
  // The new part is recorded before any round runs; if the journal does not take it, no test is
  // started.
  if (!continued.journal->AddPart(continued.earlier.parts.back())) {
    std::cerr << "The run's journal could not be written: " << continued.journal->Error() << "\n";
    return kWriteFailed;
  }
  // The minimum matters when the break came after the last round: with 10 of 10 done, round is 11,
  // and the message says 10 of 10.
  std::cerr << "Continuing the run begun " << IsoUtc(journal.start.started) << " at round "
            << std::min(round, journal.start.settings.tests) << " of "
            << journal.start.settings.tests << ", in " << journal.start.folder << "\n";
  return RunTests(std::move(*options), journal.start.arguments, &continued);
}

}  // namespace

int RunResume(const std::vector<std::string>& arguments) {
  CLI::App app{
      "Continues a run that a crash, a reboot, a closed terminal or an interrupt ended: the "
      "newest unfinished run of this host, or the one in JOURNAL, in its working folder, with "
      "the outputs its command asked for. The round under way at the break runs again whole.",
      "korrimet-cli resume"};
  // Where slash options are on by default, as on Windows, a JOURNAL that begins with a slash would
  // be read as an option.
  app.allow_windows_style_options(false);
  std::string journal, folder = DefaultJournalFolder();
  bool list = false;
  app.add_option("JOURNAL", journal, "the run's journal (see --list)");
  app.add_flag("--list", list, "list the unfinished runs");
  app.add_option("--journal-folder", folder, "the folder of the journals")->capture_default_str();
  try {
    // CLI11 takes the arguments after the command's name, the last first.
    app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend() - 1));
  } catch (const CLI::ParseError& e) {
    // CLI11 also leaves parse by an exception for --help; exit prints the text and gives 0 for it.
    // Its various error codes all become kUsage.
    const int status = app.exit(e);
    return status == 0 ? kComplete : kUsage;
  }
  // --list wins over a JOURNAL given with it.
  if (list) return ListUnfinished(folder);
  if (journal.empty()) {
    const auto newest = NewestUnfinished(ListJournals(folder), HostName());
    if (!newest) {
      std::cerr << "No unfinished run of this host in " << folder << " can be continued.\n";
      return kUsage;
    }
    journal = newest->path;
  }
  return Continue(journal);
}

}  // namespace korrimet
