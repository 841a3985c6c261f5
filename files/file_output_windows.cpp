#include <windows.h>

#include <atomic>
#include <filesystem>

#include "files/file_output.h"
#include "text/utf8_path.h"
#include "text/wide_text.h"

namespace korrimet {
namespace {

// Closes the handle and deletes the temporary file unless the write went through.
class TempFile {
 public:
  explicit TempFile(const std::string& target) {
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path path = Utf8Path(target);
    for (int attempt = 0; attempt < 100 && handle_ == INVALID_HANDLE_VALUE; ++attempt) {
      name_ = (path.parent_path() /
               (L"." + path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) +
                L"." + std::to_wstring(serial++) + L".tmp"))
                  .wstring();
      handle_ = CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (handle_ == INVALID_HANDLE_VALUE) Fail(target);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!kept_) DeleteFileW(name_.c_str());
  }

  void Write(const std::string& target, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 24));
      DWORD n = 0;
      if (!::WriteFile(handle_, bytes.data() + done, chunk, &n, nullptr)) Fail(target);
      done += n;
    }
    if (!FlushFileBuffers(handle_)) Fail(target);
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) Fail(target);
    if (!MoveFileExW(name_.c_str(), Utf8Path(target).wstring().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      Fail(target);
    kept_ = true;
  }

 private:
  [[noreturn]] static void Fail(const std::string& target) {
    throw FileWriteError(target, SystemMessage(GetLastError()));
  }

  std::wstring name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool kept_ = false;
};

}  // namespace

void WriteFile(const std::string& path, std::string_view bytes) {
  TempFile(path).Write(path, bytes);
}

}  // namespace korrimet
