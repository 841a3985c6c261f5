#include "run/engine_command.h"

namespace korrimet {
namespace {

// cmd.exe expands %NAME% even between quotes. "%%cd:~,%" is a literal % followed by an
// empty slice of the current directory, so no part of the path can name a variable. Quotes
// keep & | ^ < > ( ) literal, and a Windows path cannot hold a quote of its own.
std::string CmdLiteral(const std::string& text) {
  std::string literal;
  for (char c : text) literal += c == '%' ? std::string("%%cd:~,%") : std::string(1, c);
  return literal;
}

}  // namespace

// The doubled quotes are the ones cmd.exe /C strips from the first and the last quote of
// the line, so the engine sees its path quoted once.
std::string EngineCommand(const std::string& enginePath, const std::string& commandLine) {
  const bool bare = enginePath.find_first_of("\\/:") == std::string::npos;
  return "\"\"" + CmdLiteral(bare ? ".\\" + enginePath : enginePath) + "\"\" " + commandLine;
}

// cmd.exe /C strips the first and the last quote of the line, which would then be a quote
// of the command line instead of the doubled ones around the path.
std::string RefusedCommandLine(const std::string& commandLine) {
  return commandLine.find('"') == std::string::npos
             ? ""
             : "the command line must hold no '\"' on Windows: cmd.exe /C would strip the wrong "
               "quotes";
}

}  // namespace korrimet
