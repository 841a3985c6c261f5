#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "run/command_output.h"
#include "run/engine_output.h"
#include "run/spawn_attributes_posix.h"

extern char** environ;

namespace korrimet {
namespace {

// Owns one file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class FileActions {
 public:
  FileActions(int writeFd, const std::string& workDir) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_adddup2(&actions_, writeFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions_, writeFd, STDERR_FILENO);
    // A process group in the background that reads the terminal would be stopped.
    if (::isatty(STDIN_FILENO))
      posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions_, workDir.c_str());
  }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

std::string ReadToEnd(int fd) {
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, n);
    } else if (n == 0 || errno != EINTR) {
      return bytes;
    }
  }
}

void WaitUnreaped(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

ProcessEnd WaitFor(pid_t pid, double& cpuSeconds) {
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return {ProcessEnd::Kind::kNotStarted, 0, std::strerror(errno)};
  }
  cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (WIFSIGNALED(status)) return {ProcessEnd::Kind::kSignalled, WTERMSIG(status), ""};
  return {ProcessEnd::Kind::kExited, WEXITSTATUS(status), ""};
}

CommandResult NotStarted(int error) {
  return {"", {ProcessEnd::Kind::kNotStarted, 0, std::strerror(error)}};
}

}  // namespace

// A run's id is its shell's process id, which leads the run's process group.
void KillRun(std::intptr_t id) {
  ::kill(-static_cast<pid_t>(id), SIGKILL);
}

CommandResult GetCommandOutput(const std::string& commandLine, const std::string& workDir,
                               RunningCommand* running) {
  int fds[2];
  // Close-on-exec: only the duplicates on 1 and 2 reach the child.
  if (::pipe2(fds, O_CLOEXEC) != 0) return NotStarted(errno);
  Fd readEnd(fds[0]);
  Fd writeEnd(fds[1]);

  pid_t pid;
  const char* argv[] = {"/bin/sh", "-c", commandLine.c_str(), nullptr};
  const int started = posix_spawn(&pid, argv[0], FileActions(writeEnd.get(), workDir).get(),
                                  SpawnAttributes(true).get(), const_cast<char**>(argv), environ);
  // End-of-file arrives only once every writer, ours included, has closed its end.
  writeEnd.Close();
  if (started != 0) return NotStarted(started);
  std::string bytes;
  {
    // Until the shell is reaped its process group cannot vanish, so a Kill meanwhile never
    // reaches another program's processes.
    RunningCommandScope scope(running, pid, pid);
    bytes = ReadToEnd(readEnd.get());
    WaitUnreaped(pid);
  }
  double cpuSeconds = 0;
  const ProcessEnd end = WaitFor(pid, cpuSeconds);
  return {BytesToText(std::move(bytes)), end, cpuSeconds};
}

std::string CurrentDirectory() {
  std::error_code ec;
  auto path = std::filesystem::current_path(ec);
  return ec ? std::string() : path.string();
}

}  // namespace korrimet
