#pragma once

// Running another program directly, no shell between, and waiting for it. The runner
// blocks the interrupt signals in all its threads; the program gets them back, so that
// Ctrl+C reaches it.
#include <string>
#include <vector>

namespace korrimet {

// Its exit status, or -1 when it ended otherwise; throws std::runtime_error when it cannot
// be started.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);

struct ProgramOutput {
  int status = -1;  // as RunProgram's
  std::string out;  // its standard output
  std::string err;  // its standard error
};

// Runs it with its standard output and standard error captured, and with the standard
// input from /dev/null. A program that cannot be started has status -1 and the reason as
// err.
ProgramOutput CaptureProgram(const std::string& program, const std::vector<std::string>& arguments);

// Whether path is a regular file that may be run.
bool IsProgramFile(const std::string& path);

// The program named found in a folder of PATH, or empty. An empty entry, the current
// folder, is never searched.
std::string FindOnPath(const std::string& name);

}  // namespace korrimet
