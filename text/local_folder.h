#pragma once

// The folder of this machine's own per-user data on Windows, which the window and the
// runner both keep their state in: what stays out of a roaming profile.
#include <string>

namespace korrimet {

// %LOCALAPPDATA% when it is set and not empty, else ".", as UTF-8 text.
std::string LocalAppDataFolder();

}  // namespace korrimet
