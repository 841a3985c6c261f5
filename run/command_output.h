#pragma once

// Running one command line through the system shell and capturing what it writes.
#include <optional>
#include <string>

#include "run/process_end.h"
#include "run/running_command.h"

namespace korrimet {

struct CommandResult {
  std::string output;  // standard output and standard error as text (see BytesToText)
  ProcessEnd end;
  // User and system time of the shell and the processes it started; none where the system
  // does not count it.
  std::optional<double> cpuSeconds{};
};

// Runs commandLine with the system shell (/bin/sh -c, or cmd.exe /C on Windows) in workDir,
// standard output and standard error on one pipe, and returns once the last writer has
// closed the pipe and the shell has ended. The shell and what it starts form a process
// group of their own, so that a terminal's Ctrl+C reaches the tool alone. Standard input is
// the tool's, except that a POSIX terminal, which the group could not read, gives way to
// /dev/null. The output is empty when the shell cannot be started. running, when given,
// can kill the command meanwhile.
CommandResult GetCommandOutput(const std::string& commandLine, const std::string& workDir,
                               RunningCommand* running = nullptr);

// The directory the tool runs in, read anew at every call; empty when it cannot be read.
std::string CurrentDirectory();

}  // namespace korrimet
