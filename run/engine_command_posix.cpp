#include "run/engine_command.h"

namespace korrimet {
namespace {

// text as one single-quoted shell word, each ' inside written as '\''.
std::string ShellQuote(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Plain words, which the shell splits and expands the same with exec before them: no list,
// pipeline, redirection, substitution, grouping or quoting.
bool PlainWords(const std::string& commandLine) {
  return commandLine.find_first_of("|&;<>()$`\\\"'\n") == std::string::npos;
}

}  // namespace

std::string EngineCommand(const std::string& enginePath, const std::string& commandLine) {
  const bool bare = enginePath.find('/') == std::string::npos;
  // With exec the shell becomes the engine instead of starting it and waiting: one process
  // fewer to start and end for every run.
  return (PlainWords(commandLine) ? "exec " : "") +
         ShellQuote(bare ? "./" + enginePath : enginePath) + " " + commandLine;
}

// The path is a quoted word of its own, so the shell takes any command line as typed.
std::string RefusedCommandLine(const std::string&) {
  return "";
}

}  // namespace korrimet
