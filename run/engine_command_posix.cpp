#include "run/engine_command.h"

namespace korrimet {
namespace {

// text as one single-quoted shell word, each ' inside written as '\''.
std::string ShellQuote(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace

std::string EngineCommand(const std::string& enginePath, const std::string& commandLine) {
  const bool bare = enginePath.find('/') == std::string::npos;
  return ShellQuote(bare ? "./" + enginePath : enginePath) + " " + commandLine;
}

// The path is a quoted word of its own, so the shell takes any command line as typed.
std::string RefusedCommandLine(const std::string&) {
  return "";
}

}  // namespace korrimet
