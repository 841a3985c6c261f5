#pragma once

// The shell command of one engine run: the engine path quoted so that the shell takes it
// as the name of the one file to run, one space, then the user's command line exactly as
// typed. The command line is the user's own and running it is the job; the path only ever
// names the file to run. Where the shell allows, it runs the engine in its own place
// instead of as a child (a POSIX exec before a command line of plain words).
#include <string>

namespace korrimet {

// A path without a directory gets the current one first, so that the shell runs that file
// rather than a program or a built-in command of the same name.
std::string EngineCommand(const std::string& enginePath, const std::string& commandLine);

// Why this system's shell cannot run commandLine as typed; empty when it can.
std::string RefusedCommandLine(const std::string& commandLine);

// The same as a run refuses it: "The command line cannot run: REASON", or empty.
inline std::string CommandLineProblem(const std::string& commandLine) {
  const std::string refused = RefusedCommandLine(commandLine);
  return refused.empty() ? "" : "The command line cannot run: " + refused;
}

}  // namespace korrimet
