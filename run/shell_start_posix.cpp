#include "run/shell_start_posix.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace korrimet {
namespace {

// Only async-signal-safe calls from here on: the child runs on the parent's stack and
// memory until exec, so it touches nothing but its own locals and the error it reports.
void PutOn(int fd, int target) {
  // dup2 onto itself keeps close-on-exec, which would close the stream at exec.
  if (fd == target)
    ::fcntl(fd, F_SETFD, 0);
  else
    ::dup2(fd, target);
}

[[noreturn]] void RunShell(const char* const argv[], int outputFd, bool stdinFromNull,
                           const char* workDir, volatile int* error) {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &defaults, nullptr);
  ::setpgid(0, 0);
  PutOn(outputFd, STDOUT_FILENO);
  PutOn(outputFd, STDERR_FILENO);
  if (stdinFromNull) {
    const int null = ::open("/dev/null", O_RDONLY);
    if (null > STDIN_FILENO) {
      ::dup2(null, STDIN_FILENO);
      ::close(null);
    }
  }
  if (*workDir == '\0' || ::chdir(workDir) == 0) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], const_cast<char* const*>(argv), environ);
  }
  *error = errno;
  ::_exit(127);
}

}  // namespace

ShellStart StartShell(const char* commandLine, int outputFd, bool stdinFromNull,
                      const char* workDir) {
  const char* const argv[] = {"/bin/sh", "-c", commandLine, nullptr};
  volatile int error = 0;
  // No handler of the tool's may run in the child, on the parent's stack: every signal
  // stays blocked until the child has set them all to their defaults.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  // The parent waits here until the child has run the shell or ended.
  const pid_t pid = ::vfork();
  if (pid == 0) RunShell(argv, outputFd, stdinFromNull, workDir, &error);
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (pid < 0) return {-1, forkError};
  if (error != 0) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return {-1, error};
  }
  return {pid, 0};
}

}  // namespace korrimet
