#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/terminal.h"

namespace korrimet {

bool ErrorIsTerminal() {
  return ::isatty(STDERR_FILENO);
}

// Terminals here take the bytes as they are; the locale says how to show them.
Utf8Terminal::Utf8Terminal() = default;
Utf8Terminal::~Utf8Terminal() = default;

int TerminalColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace korrimet
