#include "window/window_journal.h"

#include <ctime>
#include <filesystem>

#include "journal/continue_check.h"
#include "journal/host_identity.h"
#include "journal/journal_folder.h"
#include "journal/journal_list.h"
#include "run/command_output.h"
#include "text/utf8_path.h"

namespace korrimet {
namespace {

// "on 2026-12-16 at 14:02" in local time: when the journal was last written to.
std::string StoppedWhen(const std::string& path) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(Utf8Path(path), ec);
  if (ec) return "";
  const auto system = std::chrono::time_point_cast<std::chrono::seconds>(
      written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
  const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
  char text[32] = {};
  std::strftime(text, sizeof text, " on %Y-%m-%d at %H:%M", std::localtime(&seconds));
  return text;
}

}  // namespace

WindowJournal::WindowJournal(std::string folder)
    : folder_(folder.empty() ? DefaultJournalFolder() : std::move(folder)) {}

bool WindowJournal::FindInterrupted() {
  interrupted_.reset();
  const auto newest = NewestUnfinished(ListJournals(folder_), HostName());
  if (!newest) return false;
  const RunResult& r = newest->journal->result;
  interrupted_ = newest->path;
  interruptedQuestion_ = "A run of " + std::to_string(r.settings.engines.size()) +
                         (r.settings.engines.size() == 1 ? " build" : " builds") +
                         " stopped at round " + std::to_string(r.rounds) + " of " +
                         std::to_string(r.settings.tests) + StoppedWhen(newest->path) +
                         ". Continue it?";
  return true;
}

std::string WindowJournal::Question() const {
  return interruptedQuestion_;
}

std::optional<RunResult> WindowJournal::ContinueInterrupted(std::string& error) {
  if (!interrupted_) return std::nullopt;
  Journal journal;
  auto reopened = RunJournal::Reopen(*interrupted_, journal, error);
  if (!reopened) return std::nullopt;
  std::string refused = ContinueRefusal(journal);
  if (const std::int64_t engine = LeftEngine(journal); refused.empty() && engine != 0)
    refused = "the engine it was running (process " + std::to_string(engine) +
              ") has not ended yet; continue it once it has";
  std::error_code ec;
  if (refused.empty()) std::filesystem::current_path(Utf8Path(journal.start.folder), ec);
  if (ec) refused = "its working folder " + journal.start.folder + ": " + ec.message();
  if (!refused.empty()) {
    error = *interrupted_ + ": " + refused;
    return std::nullopt;
  }
  RunResult earlier = journal.result;
  earlier.parts.push_back(PartNow(earlier.rounds + 1, earlier.settings));
  if (!reopened->AddPart(earlier.parts.back())) {
    error = reopened->Error();
    return std::nullopt;
  }
  live_ = std::move(reopened);
  interrupted_.reset();
  return earlier;
}

RunRecorder* WindowJournal::Begin(const RunSettings& settings, const std::string& version,
                                  std::string& warning) {
  identities_.clear();
  if (live_) return live_.get();  // a continued run keeps its own
  const JournalStart start = StartNow(version, {}, settings);
  identities_ = start.identities;
  std::string error;
  live_ = RunJournal::Begin(folder_, start, error);
  if (!live_ && !warned_) warning = "This run cannot be kept if it is interrupted: " + error;
  warned_ = warned_ || !live_;
  return live_.get();
}

std::string WindowJournal::End(const RunResult& result) {
  if (!live_) return "";
  std::string error = live_->Error();
  if (error.empty() && result.ending != RunEnding::kStopped && live_->MarkDone()) {
    live_.reset();
    PruneDoneJournals(folder_);
    return "";
  }
  if (error.empty()) error = live_->Error();
  live_.reset();
  return error;
}

}  // namespace korrimet
