#include <windows.h>

#include <atomic>
#include <filesystem>

#include "files/file_output.h"
#include "text/utf8_path.h"
#include "text/wide_text.h"

namespace korrimet {
namespace {

[[noreturn]] void Fail(const std::string& path) {
  throw FileWriteError(path, SystemMessage(GetLastError()));
}

// The file that path names in the end: a symbolic link or junction is followed to the file
// it leads to, so that the link stays a link and its target is written. A link that leads
// nowhere cannot be followed, and is refused rather than replaced.
std::wstring FinalTarget(const std::string& path) {
  const std::wstring wide = Utf8Path(path).wstring();
  const HANDLE file =
      CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    SetLastError(error);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      Fail(path);
    return wide;  // a new file, or one whose move says why it cannot be replaced
  }
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetFinalPathNameByHandleW(file, final.data(), DWORD(final.size()),
                                             FILE_NAME_NORMALIZED)) >= final.size())
    final.resize(length);
  const DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  if (length == 0) Fail(path);
  final.resize(length);
  return final;
}

// Closes the handle and deletes the temporary file unless the write went through. The
// temporary file lies beside target, so that the move stays within one volume; errors name
// shown, the file as the caller gave it.
class TempFile {
 public:
  TempFile(const std::wstring& target, const std::string& shown) : shown_(shown) {
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path path(target);
    for (int attempt = 0; attempt < 100 && handle_ == INVALID_HANDLE_VALUE; ++attempt) {
      name_ = (path.parent_path() /
               (L"." + path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) +
                L"." + std::to_wstring(serial++) + L".tmp"))
                  .wstring();
      handle_ = CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (handle_ == INVALID_HANDLE_VALUE) Fail(shown_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!kept_) DeleteFileW(name_.c_str());
  }

  void Write(const std::wstring& target, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 24));
      DWORD n = 0;
      if (!::WriteFile(handle_, bytes.data() + done, chunk, &n, nullptr)) Fail(shown_);
      done += n;
    }
    if (!FlushFileBuffers(handle_)) Fail(shown_);
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) Fail(shown_);
    if (!MoveFileExW(name_.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      Fail(shown_);
    kept_ = true;
  }

 private:
  std::string shown_;
  std::wstring name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool kept_ = false;
};

}  // namespace

// A read-only file needs no check of its own: the move over it fails.
void WriteFile(const std::string& path, std::string_view bytes) {
  const std::wstring target = FinalTarget(path);
  TempFile(target, path).Write(target, bytes);
}

}  // namespace korrimet
