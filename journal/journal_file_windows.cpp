/*
 * Keeps a journal in one handle opened without sharing, which is at once the lock and the way to
 * read and write. The handle has a single file pointer, and Append writes wherever it stands;
 * Open, ReadAll and CutTo therefore each leave it at the end of the file. JournalLocked and
 * ReadJournalText open the file anew, and so run into a holder's refusal to share.
 */
#include <windows.h>

#include <sstream>

#include "journal/journal_file.h"
#include "text/wide_text.h"

namespace korrimet {
namespace {

std::string Reason(DWORD error) {
  // A second opener sees the holder as a sharing violation, so these errors get the wording that
  // callers know.
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return kJournalLocked;
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // text stays null when the system has no message for the code; the number then stands in, and
  // LocalFree accepts the null.
  std::string reason = text ? Narrow(text) : "error " + std::to_string(error);
  LocalFree(text);
  // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied", which fits inside a longer sentence.
  while (!reason.empty() &&
         (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
    reason.pop_back();
  return reason;
}

}  // namespace

struct JournalFile::Impl {
  HANDLE file = INVALID_HANDLE_VALUE;
};

JournalFile::JournalFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// No sharing at all is the lock: no other process can open the file while the run holds it.
std::unique_ptr<JournalFile> JournalFile::Open(const std::string& path, bool create,
                                               std::string& error) {
  const HANDLE file =
      CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                  create ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = Reason(GetLastError());
    return nullptr;
  }
  const LARGE_INTEGER none{};
  // An existing file opens with the pointer at its start, where the first Append would overwrite
  // the run record.
  SetFilePointerEx(file, none, nullptr, FILE_END);
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  return std::unique_ptr<JournalFile>(new JournalFile(std::move(impl)));
}

JournalFile::~JournalFile() {
  // Before the close, which ends the hold on the file.
  FlushFileBuffers(impl_->file);
  CloseHandle(impl_->file);
}

bool JournalFile::Append(const std::string& line, std::string& error) {
  const std::string record = line + "\n";
  DWORD written = 0;
  if (!WriteFile(impl_->file, record.data(), static_cast<DWORD>(record.size()), &written,
                 nullptr) ||
      written != record.size()) {
    // A write that took only part of the record may have set no error, so it is reported as a full
    // disk.
    error = Reason(written == 0 ? GetLastError() : ERROR_DISK_FULL);
    return false;
  }
  return true;
}

bool JournalFile::Flush(std::string& error) {
  if (FlushFileBuffers(impl_->file)) return true;
  error = Reason(GetLastError());
  return false;
}

bool JournalFile::ReadAll(std::string& text, std::string& error) {
  text.clear();
  const LARGE_INTEGER none{};
  // Reading starts at the first byte, wherever the last append left the pointer.
  if (!SetFilePointerEx(impl_->file, none, nullptr, FILE_BEGIN)) {
    error = Reason(GetLastError());
    return false;
  }
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(impl_->file, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  return true;  // the pointer is at the end again, where appends go
}

bool JournalFile::CutTo(std::int64_t bytes, std::string& error) {
  LARGE_INTEGER end{};
  end.QuadPart = bytes;
  // SetEndOfFile cuts at the pointer, so the move must come first; it also leaves the pointer
  // where the next record goes.
  if (SetFilePointerEx(impl_->file, end, nullptr, FILE_BEGIN) && SetEndOfFile(impl_->file))
    return true;
  error = Reason(GetLastError());
  return false;
}

bool JournalLocked(const std::string& path) {
  const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  // Other failures, such as a missing file, do not count as locked.
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool ReadJournalText(const std::string& path, std::string& text, std::string& error) {
  const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = Reason(GetLastError());
    return false;
  }
  std::ostringstream bytes;
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.write(buffer, n);
  CloseHandle(file);
  text = bytes.str();
  return true;
}

}  // namespace korrimet
