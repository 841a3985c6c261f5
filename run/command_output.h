#pragma once

// Running one command line through the system shell and capturing what it writes.
#include <string>

namespace korrimet {

// How the shell process ended.
struct ProcessEnd {
  enum class Kind { kExited, kSignalled, kNotStarted };
  Kind kind = Kind::kExited;
  int code = 0;       // the exit status, or the number of the signal
  std::string error;  // why the shell could not be started
};

struct CommandResult {
  std::string output;  // standard output and standard error as text (see BytesToText)
  ProcessEnd end;
};

// Runs commandLine with the system shell in workDir, standard output and standard error on
// one pipe, standard input inherited, and returns once the last writer has closed the pipe
// and the shell has ended. The output is empty when the shell cannot be started.
CommandResult GetCommandOutput(const std::string& commandLine, const std::string& workDir);

// The system's name of a signal, e.g. "Segmentation fault" for 11.
std::string SignalName(int signal);

// The directory the tool runs in, read anew at every call; empty when it cannot be read.
std::string CurrentDirectory();

}  // namespace korrimet
