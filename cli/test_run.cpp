#include "cli/test_run.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "cli/cli_view.h"
#include "cli/exit_code.h"
#include "cli/interrupt_watch.h"
#include "cli/run_outputs.h"
#include "cli/saved_baselines.h"
#include "cli/terminal.h"
#include "journal/journal_folder.h"
#include "journal/journal_list.h"
#include "machine/version_info.h"
#include "report/signature_changes.h"
#include "run/command_output.h"
#include "run/engine_file.h"
#include "run/extern_proc_thread.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

// The window's question, as a warning: nothing here can answer it.
constexpr const char* kNoWarmupWarning =
    "Warning: you have disabled CPU warmup.  If TurboBoost or equivalent is\n"
    "not also disabled, the early stages of the testing will be\n"
    "SIGNIFICANTLY impacted.";

// Engines run by absolute, normal path, so that the shell runs the file that was checked
// and the reports name it plainly. Each engine that cannot run is named with its reason,
// after the window's line when one is missing.
bool AllBuildsRunnable(std::vector<std::string>& engines, std::ostream& err) {
  std::string reasons;
  bool missing = false;
  for (std::size_t i = 0; i < engines.size(); ++i) {
    const EngineFileCheck check = CheckEngineFile(engines[i]);
    missing = missing || check.problem == EngineFileProblem::kMissing;
    if (check.problem != EngineFileProblem::kNone)
      reasons += EngineFileLine(static_cast<int>(i + 1), engines[i], check) + "\n";
    std::error_code ec;
    engines[i] = PathText(std::filesystem::absolute(Utf8Path(engines[i]), ec).lexically_normal());
  }
  if (missing) err << kMissingBuildsMessage << "\n";
  err << reasons;
  return reasons.empty() && !engines.empty();
}

// Where the first Ctrl+C left the run: the latest round that any build ran in, of those
// asked for; or that no test had begun.
std::string InterruptedLine(const RunResult& result) {
  const bool anyTest = std::any_of(result.builds.begin(), result.builds.end(),
                                   [](const BuildResult& b) { return !b.runs.empty(); });
  if (!anyTest)
    return result.settings.warmup ? "Interrupted during the warm-up: no test had run."
                                  : "Interrupted before the first test had run.";
  return "Interrupted at round " + std::to_string(result.RoundReached()) + " of " +
         std::to_string(result.settings.tests) + ": the table holds the finished runs.";
}

// With --verify, the builds whose signature changed, so that a zero exit status means
// they searched alike.
bool SignaturesHeld(const RunResult& result, std::ostream& err) {
  const std::vector<std::string> changes = SignatureChanges(result);
  if (changes.empty()) return true;
  err << "Warning: the signature changed during the run (--verify):\n";
  for (const std::string& line : changes) err << "  " << line << "\n";
  return false;
}

std::string FolderOf(const CliOptions& options) {
  return options.journalFolder.empty() ? DefaultJournalFolder() : options.journalFolder;
}

// A run that ended on its own and wrote its outputs leaves nothing to continue; one that
// was interrupted, or whose outputs or journal could not be written, can be continued.
void CloseJournal(RunJournal& journal, bool continuable) {
  if (continuable) {
    std::cerr << "The run can be continued: korrimet-cli resume " << journal.Path() << "\n";
    return;
  }
  if (journal.MarkDone()) PruneDoneJournals(PathText(Utf8Path(journal.Path()).parent_path()));
}

}  // namespace

int RunTests(CliOptions options, const std::vector<std::string>& arguments,
             ContinuedRun* continued) {
  std::optional<RunDocument> baseline;
  if (!options.baseline.empty()) {
    std::string error;
    baseline = LoadBaseline(options.baseline, error);
    if (!baseline) {
      std::cerr << error << "\n";
      return kUsage;
    }
  }
  if (!AllBuildsRunnable(options.run.engines, std::cerr)) return kMissingEngine;
  std::unique_ptr<RunJournal> journal = continued ? std::move(continued->journal) : nullptr;
  std::vector<std::optional<FileIdentity>> identities;
  if (!continued && options.journal) {
    std::string error;
    JournalStart start = StartNow(GetFileVersion(OwnExecutablePath()), arguments, options.run);
    identities = start.identities;
    journal = RunJournal::Begin(FolderOf(options), start, error);
    if (!journal) {
      std::cerr << "The run's journal cannot be kept: " << error
                << "\n(--no-journal runs without one, --journal-folder DIR keeps it in DIR)\n";
      return kUsage;
    }
  }
  if (!options.run.warmup) std::cerr << kNoWarmupWarning << "\n";

  const FormatSettings format = FormatSettings::FromEnvironment();
  InlineHandOff handOff;
  CliView view(std::cerr, ErrorIsTerminal(), options.run.confidence, options.run.engines, format);
  RunHost host{handOff, view, format};
  host.recorder = journal.get();
  TExternProcThread worker(host, options.run);
  if (continued) worker.Continue(continued->earlier);
  worker.Identified(std::move(identities));
  // Before any other thread starts, so that all inherit the mask; and gone before the
  // worker, so that a late interrupt never reaches a worker that no longer exists.
  InterruptWatch interrupts;
  interrupts.Watch(worker);
  worker.Start();
  worker.Wait();
  view.FinishProgress();

  const RunResult& result = worker.Result();
  if (result.ending == RunEnding::kError) std::cerr << result.message << "\n";
  const bool written = WriteRunOutputs(options, result, baseline ? &*baseline : nullptr, format,
                                       std::cout, std::cerr);
  if (interrupts.Interrupted()) std::cerr << InterruptedLine(result) << "\n";
  const std::string journalError = journal ? journal->Error() : "";
  if (!journalError.empty())
    std::cerr << "The run's journal could not be written: " << journalError << "\n";
  if (journal)
    CloseJournal(*journal, interrupts.Interrupted() || !written || !journalError.empty());
  if (result.ending == RunEnding::kError) return kError;
  if (!written || !journalError.empty()) return kWriteFailed;
  if (interrupts.Interrupted()) return kInterrupted;
  if (!result.Complete()) return kFailedRun;
  return SignaturesHeld(result, std::cerr) ? kComplete : kSignatureChanged;
}

}  // namespace korrimet
