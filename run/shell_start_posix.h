#pragma once

// Starting an engine run's shell as cheaply as the system allows: the child borrows the
// tool's memory until it runs the shell, with nothing copied and no stack of its own to map.
#include <sys/types.h>

namespace korrimet {

struct ShellStart {
  pid_t pid = -1;
  int error = 0;  // errno when the shell could not be started, and pid is then -1
};

// Starts /bin/sh -c commandLine with standard output and standard error on outputFd, as the
// leader of a process group of its own, with every signal at its default and none blocked,
// whatever the tool has ignored or blocked. stdinFromNull gives it /dev/null as standard
// input; workDir, when not empty, is the folder it starts in.
ShellStart StartShell(const char* commandLine, int outputFd, bool stdinFromNull,
                      const char* workDir);

}  // namespace korrimet
