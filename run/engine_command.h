#pragma once

// The shell command of one engine run: the engine path as one quoted shell word, one
// space, then the user's command line exactly as typed. The command line is the user's
// own and running it is the job; the path only ever names the file to run.
#include <string>

namespace korrimet {

// text as one single-quoted shell word, each ' inside written as '\''.
std::string ShellQuote(const std::string& text);

// A path without a slash gets "./" first, so the shell runs that file rather than a
// program of the same name found on the search path.
std::string EngineCommand(const std::string& enginePath, const std::string& commandLine);

}  // namespace korrimet
