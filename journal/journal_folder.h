#pragma once

// Where the journals of runs are kept by default, as UTF-8 text:
// $XDG_STATE_HOME/korrimet/runs, by default ~/.local/state/korrimet/runs; on Windows
// %LOCALAPPDATA%\korrimet\runs.
#include <string>

namespace korrimet {

std::string DefaultJournalFolder();

}  // namespace korrimet
