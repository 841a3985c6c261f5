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

// The kernel's own limit on links followed for one name.
constexpr int kMaxLinks = 40;

[[noreturn]] void Fail(const std::string& path, int error = errno) {
  throw FileWriteError(path, std::strerror(error));
}

// The file that path names in the end, following symbolic links one by one, so that a link
// (a settings file kept in a dotfiles folder, say) stays a link and its target is written.
// A link that leads nowhere names the file it would make.
std::string FinalTarget(const std::string& path) {
  std::filesystem::path target(path);
  for (int links = 0; links < kMaxLinks; ++links) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) return target;
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) Fail(path, ec.value());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  Fail(path, ELOOP);
}

// A file that exists without the right to write it is refused rather than replaced by a
// rename, which the folder's rights alone would allow.
void RefuseReadOnly(const std::string& target, const std::string& path) {
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) Fail(path);
}

// Closes the descriptor and removes the temporary file unless the write went through. The
// temporary file lies beside target, so that the rename stays within one file system;
// errors name shown, the file as the caller gave it.
class TempFile {
 public:
  TempFile(const std::string& target, const std::string& shown) : shown_(shown) {
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path final(target);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      name_ = (final.parent_path() /
               ("." + final.filename().string() + "." + std::to_string(::getpid()) + "." +
                std::to_string(serial++) + ".tmp"))
                  .string();
      fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) Fail(shown_);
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
      if (n < 0) Fail(shown_);
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd_) != 0) Fail(shown_);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(shown_);
    if (::rename(name_.c_str(), target.c_str()) != 0) Fail(shown_);
    kept_ = true;
  }

 private:
  std::string shown_;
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
  const std::string target = FinalTarget(path);
  RefuseReadOnly(target, path);
  TempFile(target, path).Write(target, bytes);
  SyncFolder(target);
}

}  // namespace korrimet
