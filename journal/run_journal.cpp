#include "journal/run_journal.h"

#include <chrono>
#include <filesystem>

#include "journal/host_identity.h"
#include "journal/quiet_thread.h"
#include "machine/machine_facts.h"
#include "run/command_output.h"
#include "run/noise_facts.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

// Named by the run's start and this process, so that two runs begun in one second differ.
std::string JournalName(std::int64_t started, long long process) {
  std::string stamp = IsoUtc(started);
  for (char& c : stamp)
    if (c == ':') c = '-';
  return stamp + "-" + std::to_string(process) + ".jsonl";
}

}  // namespace

RunJournal::RunJournal(std::string path, std::unique_ptr<JournalFile> file)
    : path_(std::move(path)),
      file_(std::move(file)),
      flusher_(QuietThread([this] { FlushEverySecond(); })) {}

RunJournal::~RunJournal() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  flusher_.join();
  std::lock_guard lock(mutex_);
  AppendLocked("");  // the file flushes the rest as it closes
}

void RunJournal::FlushEverySecond() {
  std::unique_lock lock(mutex_);
  while (!closing_) {
    wake_.wait_for(lock, std::chrono::seconds(1));
    // Runs still waiting for their record, when no engine started within the second.
    AppendLocked("");
    if (!unflushed_ || closing_) continue;
    unflushed_ = false;
    lock.unlock();
    std::string reason;
    const bool flushed = file_->Flush(reason);
    lock.lock();
    if (!flushed && error_.empty()) error_ = path_ + ": " + reason;
  }
}

std::unique_ptr<RunJournal> RunJournal::Begin(const std::string& folder, const JournalStart& start,
                                              std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(Utf8Path(folder), ec);
  if (ec) {
    error = folder + ": " + ec.message();
    return nullptr;
  }
  const std::string path =
      PathText(Utf8Path(folder) / Utf8Path(JournalName(start.started, CurrentProcessId())));
  std::string reason;
  auto file = JournalFile::Open(path, true, reason);
  if (!file || !file->Append(StartRecord(start), reason)) {
    error = folder + ": " + reason;
    if (file) {
      file.reset();
      std::filesystem::remove(Utf8Path(path), ec);
    }
    return nullptr;
  }
  return std::unique_ptr<RunJournal>(new RunJournal(path, std::move(file)));
}

std::unique_ptr<RunJournal> RunJournal::Reopen(const std::string& path, Journal& journal,
                                               std::string& error) {
  std::string reason, text;
  auto file = JournalFile::Open(path, false, reason);
  std::optional<Journal> read;
  if (file && file->ReadAll(text, reason)) read = ReadJournal(text, reason);
  if (!read || !file->CutTo(read->keptBytes, reason)) {
    error = path + ": " + reason;
    return nullptr;
  }
  journal = std::move(*read);
  return std::unique_ptr<RunJournal>(new RunJournal(path, std::move(file)));
}

bool RunJournal::AddPart(const RunPart& part) {
  return Write(PartRecord(part));
}

void RunJournal::EngineStarted(std::int64_t processId) {
  Write(EngineRecord(processId));
}

// The record waits for the next engine to start and is written while that one runs, instead
// of between the two runs, where its cost would add to the run's own.
bool RunJournal::EngineMeasured(int build, const EngineRun& run) {
  std::lock_guard lock(mutex_);
  if (!error_.empty()) return false;
  waiting_.push_back({build, run});
  return true;
}

void RunJournal::LoadMeasured(const std::vector<LoadSpan::Run>& runs, const SpanLoad& load) {
  Write(LoadRecord(runs, load));
}

bool RunJournal::MarkDone() {
  std::string reason;
  if (!Write(DoneRecord())) return false;
  std::lock_guard lock(mutex_);
  if (file_->Flush(reason)) return true;
  error_ = path_ + ": " + reason;
  return false;
}

std::string RunJournal::Error() {
  std::lock_guard lock(mutex_);
  AppendLocked("");
  return error_;
}

bool RunJournal::Write(const std::string& record) {
  std::lock_guard lock(mutex_);
  return AppendLocked(record);
}

// The waiting runs' records, then record (none when empty), in one write. After a failed
// write nothing more is written: a later record must not follow a torn one.
bool RunJournal::AppendLocked(const std::string& record) {
  if (!error_.empty()) return false;
  std::string lines;
  for (const auto& [build, run] : waiting_)
    lines += (lines.empty() ? "" : "\n") + MeasuredRecord(build, run);
  waiting_.clear();
  if (!record.empty()) lines += (lines.empty() ? "" : "\n") + record;
  if (lines.empty()) return true;
  std::string reason;
  if (!file_->Append(lines, reason)) {
    error_ = path_ + ": " + reason;
    return false;
  }
  unflushed_ = true;
  return true;
}

JournalStart StartNow(const std::string& version, std::vector<std::string> arguments,
                      const RunSettings& settings) {
  JournalStart start{version, CurrentDirectory(),  std::move(arguments), settings, UtcNow(),
                     {},      PartNow(1, settings)};
  for (const std::string& engine : settings.engines)
    start.identities.push_back(IdentifyFile(engine));
  return start;
}

RunPart PartNow(int firstRound, const RunSettings& settings) {
  const MachineSnapshot machine = TakeSnapshot(*SystemMachineFacts());
  return {firstRound,
          UtcNow(),
          HostName(),
          BootId(),
          machine.os,
          machine.processor,
          ReadNoiseFacts(SystemFiles(), settings.cpus)};
}

}  // namespace korrimet
