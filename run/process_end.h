#pragma once

// How the shell process of an engine run ended, and what a crash is called on this system.
#include <string>

namespace korrimet {

struct ProcessEnd {
  enum class Kind { kExited, kSignalled, kNotStarted };
  Kind kind = Kind::kExited;
  int code = 0;       // the exit status, or the number of the signal
  std::string error;  // why the shell could not be started
};

// What ended the engine when it did not end by itself, e.g. "the engine was killed by
// signal 11 (Segmentation fault)"; empty when it exited normally, whatever its status.
std::string CrashCause(const ProcessEnd& end);

}  // namespace korrimet
