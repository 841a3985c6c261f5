#pragma once

// Running one command line through the system shell and capturing what it writes.
#include <string>

namespace korrimet {

// Runs commandLine with the system shell in workDir, standard output and standard error on
// one pipe, standard input inherited, and returns everything the shell and its descendants
// wrote, as text (see BytesToText), once the last writer has closed the pipe and the shell
// has ended. Empty when the shell cannot be started.
std::string GetCommandOutput(const std::string& commandLine, const std::string& workDir);

// The directory the tool runs in, read anew at every call; empty when it cannot be read.
std::string CurrentDirectory();

}  // namespace korrimet
