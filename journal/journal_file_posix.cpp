/*
 * Keeps a journal in one file descriptor that carries an exclusive flock from Open until the
 * destructor closes it. Append relies on O_APPEND and ReadAll on pread, so neither depends on a
 * file position that the other could move. JournalLocked probes with a lock of its own, and
 * ReadJournalText reads without one, since flock holds back only those who ask for it.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "journal/journal_file.h"

namespace korrimet {
namespace {

// flock with LOCK_NB fails with EWOULDBLOCK when another holder has the lock, so that one error
// gets the journal's own wording.
std::string Reason(int error) {
  return error == EWOULDBLOCK ? kJournalLocked : std::strerror(error);
}

}  // namespace

struct JournalFile::Impl {
  int fd = -1;
};

JournalFile::JournalFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<JournalFile> JournalFile::Open(const std::string& path, bool create,
                                               std::string& error) {
  // O_EXCL makes creation fail on a file that exists, so an older journal is never written into.
  // O_CLOEXEC keeps the descriptor, and the lock with it, from programs this process starts.
  const int flags = O_RDWR | O_APPEND | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    error = Reason(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = Reason(errno);
    ::close(fd);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->fd = fd;
  return std::unique_ptr<JournalFile>(new JournalFile(std::move(impl)));
}

JournalFile::~JournalFile() {
  ::fsync(impl_->fd);
  ::close(impl_->fd);  // which releases the lock
}

bool JournalFile::Append(const std::string& line, std::string& error) {
  const std::string record = line + "\n";
  // One write for the whole record; only a disk near its end takes part of it, and the
  // write of the rest then says why.
  for (std::size_t at = 0; at < record.size();) {
    const ssize_t n = ::write(impl_->fd, record.data() + at, record.size() - at);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so a full disk is given as the reason.
    if (n <= 0) {
      error = std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    at += static_cast<std::size_t>(n);
  }
  return true;
}

bool JournalFile::Flush(std::string& error) {
  if (::fsync(impl_->fd) == 0) return true;
  error = std::strerror(errno);
  return false;
}

bool JournalFile::ReadAll(std::string& text, std::string& error) {
  text.clear();
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(impl_->fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

bool JournalFile::CutTo(std::int64_t bytes, std::string& error) {
  // No seek is needed: O_APPEND puts the next record at the new end.
  if (::ftruncate(impl_->fd, bytes) == 0) return true;
  error = std::strerror(errno);
  return false;
}

bool JournalLocked(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // If the lock is free this takes it for a moment, and the close gives it back. A file that
  // cannot be opened counts as not locked.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

bool ReadJournalText(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

}  // namespace korrimet
