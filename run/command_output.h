#pragma once

// Running one command line through the system shell and capturing what it writes.
#include <mutex>
#include <set>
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
  double cpuSeconds = 0;  // user and system time of the shell and what it waited for
};

// The commands that run now, so that another thread can end them and all they started at
// once.
class RunningCommand {
 public:
  // Kills each shell and every process in its group, and any command started from now on.
  void Kill();

 private:
  friend class RunningCommandScope;
  std::mutex mutex_;
  std::set<long> ids_;  // the shells' processes, each the leader of its process group
  bool killed_ = false;
};

// Runs commandLine with the system shell in workDir, standard output and standard error on
// one pipe, and returns once the last writer has closed the pipe and the shell has ended.
// The shell and what it starts form a process group of their own, so that a terminal's
// Ctrl+C reaches the tool alone; standard input is the tool's, unless that is a terminal,
// which the group could not read. The output is empty when the shell cannot be started.
// running, when given, can kill the command meanwhile.
CommandResult GetCommandOutput(const std::string& commandLine, const std::string& workDir,
                               RunningCommand* running = nullptr);

// The system's name of a signal, e.g. "Segmentation fault" for 11.
std::string SignalName(int signal);

// The directory the tool runs in, read anew at every call; empty when it cannot be read.
std::string CurrentDirectory();

}  // namespace korrimet
