#pragma once

// Where the runner keeps what outlives a run.
#include <string>

namespace korrimet {

// The folder of saved baselines, as UTF-8 text: $XDG_DATA_HOME/korrimet/baselines, by
// default ~/.local/share/korrimet/baselines; on Windows %LOCALAPPDATA%\korrimet\baselines.
std::string BaselineFolder();

}  // namespace korrimet
