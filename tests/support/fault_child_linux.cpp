/*
 * Forks a child, applies the requested faults there and runs the body, while the parent collects
 * both output streams through one pipe. The faults are set after the fork, so the parent keeps its
 * own limits and rights. The parent reads to the end of the pipe before it waits; the other order
 * could hang once the child filled the pipe.
 */
#include "support/fault_child_linux.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace korrimet::test {
namespace {

void DropAccessOverride() {
  // From the bounding set too, or the superuser gets them back with the next program.
  for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    ::prctl(PR_CAPBSET_DROP, right, 0, 0, 0);
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of this interface takes two blocks of 32 bits; the three rights dropped here all lie
  // in the first.
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return;
  const unsigned rights = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH | 1u << CAP_FOWNER;
  data[0].effective &= ~rights;
  data[0].permitted &= ~rights;
  data[0].inheritable &= ~rights;
  ::syscall(SYS_capset, &header, data);
}

void Apply(const Faults& faults) {
  if (faults.fileSizeLimit >= 0) {
    // Without this the kernel ends the process at the limit instead of failing the write.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(faults.fileSizeLimit),
                       static_cast<rlim_t>(faults.fileSizeLimit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (faults.obeyAccessRights) DropAccessOverride();
}

}  // namespace

ChildEnd InFaultyChild(const Faults& faults, const std::function<int()>& body) {
  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error("pipe failed");
  // Text still buffered at the fork would be copied into the child and written twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(pipe[0]);
    ::dup2(pipe[1], STDOUT_FILENO);
    ::dup2(pipe[1], STDERR_FILENO);
    ::close(pipe[1]);
    Apply(faults);
    const int status = body();
    // _exit does not flush stdio buffers, so output would be lost without this.
    std::fflush(nullptr);
    ::_exit(status);
  }
  ::close(pipe[1]);
  ChildEnd end{0, ""};
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    if (n > 0)
      end.output.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
      break;
  }
  ::close(pipe[0]);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  // A child ended by signal 9 gives 137.
  end.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return end;
}

}  // namespace korrimet::test
