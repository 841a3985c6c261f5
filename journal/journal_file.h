#pragma once

// The file of one run's journal, held for as long as the run lives: locked against a second
// run (flock on POSIX; on Windows the file is kept open without sharing), appended one
// record at a time. Each record reaches the system before Append returns, so that a killed
// tool loses nothing; Flush takes it to the disk.
#include <cstdint>
#include <memory>
#include <string>

namespace korrimet {

// The reason Open gives when another process holds the journal.
inline constexpr const char* kJournalLocked = "in use by a run that is still going on";

class JournalFile {
 public:
  // Opens path for appending and locks it: a new file (create; it must not exist yet), or
  // an existing one. None with the reason in error when it cannot: kJournalLocked when
  // another process holds it.
  static std::unique_ptr<JournalFile> Open(const std::string& path, bool create,
                                           std::string& error);
  // Flushed to the disk and unlocked.
  ~JournalFile();
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  // Appends line and a line feed in one write; false with the reason when not all of it
  // was written (a full disk, say).
  bool Append(const std::string& line, std::string& error);
  // Flushes what was written to the disk now; another thread may append meanwhile.
  bool Flush(std::string& error);
  // The whole file as it stands, read through the lock.
  bool ReadAll(std::string& text, std::string& error);
  // Cuts the file to its first bytes (a torn last record dropped); appends go on there.
  bool CutTo(std::int64_t bytes, std::string& error);

 private:
  struct Impl;
  explicit JournalFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Whether another process holds the journal at path now.
bool JournalLocked(const std::string& path);

// The journal's text, for a reader; false with the reason when it cannot be read (on
// Windows also while a run holds it).
bool ReadJournalText(const std::string& path, std::string& text, std::string& error);

}  // namespace korrimet
