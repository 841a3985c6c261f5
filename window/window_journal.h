#pragma once

// The window's side of run journals: a journal for every run it starts, so that a run that
// a crash or a power cut ended can be continued, and the newest such run of this host,
// offered when the window starts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/run_journal.h"
#include "run/run_result.h"

namespace korrimet {

class WindowJournal {
 public:
  // folder: where the journals are kept; empty for the default folder.
  explicit WindowJournal(std::string folder);

  // Looks for the newest unfinished run of this host; true when there is one.
  bool FindInterrupted();
  bool HasInterrupted() const { return interrupted_.has_value(); }
  // "A run of 3 builds stopped at round 12 of 30 on 2026-12-16 at 14:02. Continue it?"
  std::string Question() const;
  // Takes the interrupted run's journal to go on with: its settings and what it kept, with
  // the part that begins now; none with the reason when it cannot be continued.
  std::optional<RunResult> ContinueInterrupted(std::string& error);

  // A new run begins: the recorder to give its worker; null, with the reason for the user
  // the first time, when the folder cannot be written.
  RunRecorder* Begin(const RunSettings& settings, const std::string& version, std::string& warning);
  // The engines' identities as the new run's start took them, for its worker; none for a
  // continued run.
  const std::vector<std::optional<FileIdentity>>& Identities() const { return identities_; }
  // The worker has ended: a run stopped before its end stays to be continued, any other is
  // done. The reason the journal could not be written, if it could not.
  std::string End(const RunResult& result);

 private:
  std::string folder_;
  std::optional<std::string> interrupted_;  // its journal
  std::string interruptedQuestion_;
  std::unique_ptr<RunJournal> live_;
  std::vector<std::optional<FileIdentity>> identities_;
  bool warned_ = false;
};

}  // namespace korrimet
