#pragma once

// The user's choices between uses of the tool, in section "Options" of the INI file beside
// the executable. Loading never fails; saving stops at the first key it cannot write.
#include <functional>
#include <string>

#include "run/run_settings.h"

namespace korrimet {

struct Settings {
  RunSettings run;     // verify is not kept: it starts unticked at every start
  int confidence = 1;  // the window's choice, -1 (none) to 2
};

// The settings file of an executable: its path with the extension replaced by ".ini".
std::string SettingsPath(const std::string& executablePath);

// Unreadable values give their defaults; engines whose files fail exists() are dropped and
// the list closes up.
Settings LoadSettings(const std::string& path,
                      const std::function<bool(const std::string&)>& exists);

// Throws std::runtime_error("Unable to write to <path>"); the keys after the failing one
// are not written.
void SaveSettings(const std::string& path, const Settings& settings);

}  // namespace korrimet
