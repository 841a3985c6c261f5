/*
 * Starts programs with posix_spawn and collects how they end, either with the runner's own streams
 * or with their output captured through two pipes. Both ways share Spawn, which throws when the
 * start fails, and Wait, which turns the wait status into an exit status. A capture must close its
 * write ends, read both pipes to their ends and only then wait. The search of PATH and the test
 * for a runnable file need no process.
 */
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "cli/program_run.h"
#include "run/spawn_attributes_posix.h"

extern char** environ;

namespace korrimet {
namespace {

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const posix_spawn_file_actions_t* actions) {
  // argv only borrows the characters of program and arguments, which outlive the posix_spawn call;
  // the null pointer at its end is how the program finds where its arguments stop.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const SpawnAttributes attr(false);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), actions, attr.get(), argv.data(), environ);
  if (failed != 0)
    throw std::runtime_error(program + " cannot be started: " + std::strerror(failed));
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads both pipes to their ends, whichever the program writes first.
void ReadBoth(std::array<int, 2> fds, std::string& out, std::string& err) {
  std::array<pollfd, 2> polls{{{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}}};
  std::array<std::string*, 2> texts{&out, &err};
  int open = 2;
  while (open > 0) {
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
    for (std::size_t i = 0; i < polls.size(); ++i) {
      // A closed write end reports a hang-up rather than data, so any event leads to a read, and
      // the read of 0 bytes then ends that pipe.
      if (polls[i].fd < 0 || polls[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(polls[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(polls[i].fd);
        // poll skips a negative descriptor and sets its revents to 0, so the finished pipe can
        // stay in the array while the other is still read.
        polls[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  return Wait(Spawn(program, arguments, nullptr));
}

ProgramOutput CaptureProgram(const std::string& program,
                             const std::vector<std::string>& arguments) {
  int outPipe[2], errPipe[2];
  // The close-on-exec flag keeps the pipes' own descriptors out of the started program; the copies
  // that adddup2 makes on 1 and 2 do not carry it.
  if (pipe2(outPipe, O_CLOEXEC) != 0) return {-1, "", std::strerror(errno)};
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return {-1, "", std::strerror(errno)};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  ProgramOutput result;
  pid_t pid = -1;
  try {
    pid = Spawn(program, arguments, &actions);
  } catch (const std::exception& e) {
    result.err = e.what();
  }
  posix_spawn_file_actions_destroy(&actions);
  // While the runner itself holds a write end open, the pipe never reaches its end and ReadBoth
  // would wait forever. After a failed start both pipes are thus empty and ended, and err keeps
  // just the reason.
  close(outPipe[1]);
  close(errPipe[1]);
  ReadBoth({outPipe[0], errPipe[0]}, result.out, result.err);
  // Waiting before the reading could hang both sides: a program that fills a pipe stops until
  // someone reads it.
  if (pid > 0) result.status = Wait(pid);
  return result;
}

bool IsProgramFile(const std::string& path) {
  std::error_code ec;
  // A folder can pass the X_OK test too, since there it means the right to enter, hence the test
  // for a regular file.
  return std::filesystem::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "";
  // The bound is inclusive so that the last entry is handled like the others: for "/a:" the starts
  // are 0 and 3, the second giving an empty entry that is skipped. Without PATH there is one empty
  // entry and the result is empty.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty() && IsProgramFile((std::filesystem::path(folder) / name).string()))
      return (std::filesystem::path(folder) / name).string();
    start = end + 1;
  }
  return "";
}

}  // namespace korrimet
