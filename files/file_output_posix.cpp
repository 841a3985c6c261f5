#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/file_output.h"

namespace korrimet {
namespace {

// Closes the descriptor and removes the temporary file unless the write went through.
class TempFile {
 public:
  explicit TempFile(const std::string& target) {
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path path(target);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      name_ =
          (path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) +
                                 "." + std::to_string(serial++) + ".tmp"))
              .string();
      fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) Fail(target);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(name_.c_str());
  }

  void Write(const std::string& target, std::string_view bytes) {
    // A file that is replaced keeps its access rights.
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
      ::fchmod(fd_, old.st_mode & 07777);
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(target);
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd_) != 0) Fail(target);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(target);
    if (::rename(name_.c_str(), target.c_str()) != 0) Fail(target);
    kept_ = true;
  }

 private:
  [[noreturn]] static void Fail(const std::string& target) {
    throw FileWriteError(target, std::strerror(errno));
  }

  std::string name_;
  int fd_ = -1;
  bool kept_ = false;
};

// So that the rename itself survives a power cut; a folder that cannot be opened or
// synced loses nothing that the rename has not already made visible.
void SyncFolder(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void WriteFile(const std::string& path, std::string_view bytes) {
  TempFile(path).Write(path, bytes);
  SyncFolder(path);
}

}  // namespace korrimet
