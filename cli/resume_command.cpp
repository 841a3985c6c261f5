#include "cli/resume_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "cli/exit_code.h"
#include "cli/test_run.h"
#include "journal/engine_wait.h"
#include "journal/host_identity.h"
#include "journal/journal_folder.h"
#include "journal/journal_list.h"
#include "text/control_escapes.h"
#include "text/display_names.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

int ListUnfinished(const std::string& folder) {
  bool any = false;
  for (const JournalEntry& entry : ListJournals(folder)) {
    if (!Unfinished(entry)) continue;
    if (!any) std::cout << "Unfinished runs in " << folder << ", newest first:\n";
    any = true;
    std::cout << entry.path << (entry.locked ? "  (still running)" : "") << "\n  "
              << EscapeControls(entry.journal ? JournalLine(*entry.journal) : entry.error) << "\n";
  }
  if (!any) std::cout << "No unfinished runs in " << folder << ".\n";
  return kComplete;
}

// Why the run's engines are not the files it began with; empty when they are.
std::string ChangedEngines(const Journal& journal) {
  const std::vector<std::string>& engines = journal.start.settings.engines;
  const std::vector<std::string> names = DisplayNames(engines);
  std::string reasons;
  for (std::size_t i = 0; i < engines.size(); ++i) {
    const std::string build =
        "build " + std::to_string(i + 1) + " (" + names[i] + "): " + engines[i];
    const auto now = IdentifyFile(engines[i]);
    const auto then = journal.start.identities[i];
    if (!now)
      reasons += build + ": missing or unreadable\n";
    else if (!then || then->sha256 != now->sha256)
      reasons += build + ": changed since the run began (its SHA-256 differs)\n";
  }
  return reasons;
}

// The reason the journal cannot be continued here; empty when it can.
std::string Refusal(const Journal& journal) {
  if (journal.done) return "the run ended and wrote its outputs: nothing is left to continue";
  if (journal.start.part.host != HostName())
    return "a run of the host " + journal.start.part.host + ", which only that host can continue";
  return "";
}

// Two engines never run at once: the one a killed run left behind ends first. After a
// reboot it is gone, and its id may belong to another program.
void WaitForLeftEngine(const Journal& journal) {
  const std::vector<RunPart>& parts = journal.result.parts;
  if (journal.lastProcess == 0 || parts.back().bootId != BootId() || BootId().empty()) return;
  if (!EngineStillRuns(journal.lastProcess)) return;
  std::cerr << "Waiting for the engine that was running (process " << journal.lastProcess
            << ") to end...\n";
  WaitForEngine(journal.lastProcess);
}

// The options the run began with, so that it writes the same outputs; its engines by the
// paths that were checked.
std::optional<CliOptions> OptionsOf(const Journal& journal, int& exitCode) {
  std::vector<std::string> arguments{"korrimet-cli"};
  arguments.insert(arguments.end(), journal.start.arguments.begin(), journal.start.arguments.end());
  std::optional<CliOptions> options;
  if (journal.start.arguments.empty())
    options.emplace();
  else
    options = ParseOptions(arguments, exitCode);
  if (options) options->run = journal.start.settings;
  return options;
}

int Continue(const std::string& path) {
  Journal journal;
  std::string error;
  ContinuedRun continued{RunJournal::Reopen(path, journal, error), {}};
  if (!continued.journal) {
    std::cerr << error << "\n";
    return kUsage;
  }
  if (!journal.note.empty()) std::cerr << path << ": " << journal.note << "\n";
  const std::string refused = Refusal(journal);
  const std::string changed = refused.empty() ? ChangedEngines(journal) : "";
  if (!refused.empty() || !changed.empty()) {
    std::cerr << path << ": "
              << (refused.empty() ? "the engines changed:\n" + changed : refused + "\n");
    return kUsage;
  }
  std::error_code ec;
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
  const int round = journal.result.rounds + 1;
  continued.earlier = journal.result;
  continued.earlier.parts.push_back(PartNow(round, journal.start.settings));
  if (!continued.journal->AddPart(continued.earlier.parts.back())) {
    std::cerr << "The run's journal could not be written: " << continued.journal->Error() << "\n";
    return kWriteFailed;
  }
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
    const int status = app.exit(e);
    return status == 0 ? kComplete : kUsage;
  }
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
