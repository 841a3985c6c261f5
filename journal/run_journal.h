#pragma once

// The journal of one live run: the worker's recorder, which writes each finished engine run
// as the next one starts (or within a second, when none does), and holds the journal's lock
// for as long as the run lives. What was written reaches the disk within a second, flushed
// by a thread of its own, so that a power cut loses at most the last seconds' runs and a
// record costs the run no time between two engine runs.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "journal/journal_file.h"
#include "journal/journal_reader.h"
#include "journal/journal_records.h"
#include "run/run_recorder.h"

namespace korrimet {

class RunJournal : public RunRecorder {
 public:
  // A new journal in folder (made when missing) for the run that start describes; none
  // with error "FOLDER: REASON" when it cannot be written.
  static std::unique_ptr<RunJournal> Begin(const std::string& folder, const JournalStart& start,
                                           std::string& error);
  // The journal at path, locked, read into journal and cut to its whole records, to go on
  // with; none with error "PATH: REASON".
  static std::unique_ptr<RunJournal> Reopen(const std::string& path, Journal& journal,
                                            std::string& error);

  // A part of the run begins after a break.
  bool AddPart(const RunPart& part);
  void EngineStarted(std::int64_t processId) override;
  bool EngineMeasured(int build, const EngineRun& run) override;
  void LoadMeasured(const std::vector<LoadSpan::Run>& runs, const SpanLoad& load) override;
  // The run ended normally and wrote its outputs: nothing is left to continue.
  bool MarkDone();

  ~RunJournal() override;
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;

  const std::string& Path() const { return path_; }
  // "PATH: REASON" of the first record that could not be written; empty while all were.
  std::string Error();

 private:
  RunJournal(std::string path, std::unique_ptr<JournalFile> file);
  bool Write(const std::string& record);
  bool AppendLocked(const std::string& record);
  void FlushEverySecond();

  std::mutex mutex_;  // side by side, several engines start at once
  std::string path_, error_;
  std::unique_ptr<JournalFile> file_;
  std::vector<std::pair<int, EngineRun>> waiting_;  // finished runs whose record waits
  bool unflushed_ = false, closing_ = false;
  std::condition_variable wake_;
  std::thread flusher_;  // last: it uses the members above
};

// The machine as a part of the run that begins at firstRound finds it.
RunPart PartNow(int firstRound, const RunSettings& settings);

// A new run's start, now, in the tool's folder: the program's version, the runner's
// arguments (none from the window) and every engine's identity.
JournalStart StartNow(const std::string& version, std::vector<std::string> arguments,
                      const RunSettings& settings);

}  // namespace korrimet
