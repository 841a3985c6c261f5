#pragma once

// The user's choices between uses of the tool, in section "Options" of the INI file beside
// the executable. Loading never fails; saving writes all of the file or none of it.
#include <string>

#include "run/run_settings.h"

namespace korrimet {

struct Settings {
  RunSettings run;     // verify is not kept: it starts unticked at every start
  int confidence = 1;  // the window's choice, -1 (none) to 2
};

// Where a copy of the program keeps its settings. Beside the program, with its base name and
// ".ini", when the program's folder is writable, as a portable copy has it; otherwise, as
// for an installed copy, configHome/korrimet/korrimet.ini.
std::string ChooseSettingsPath(const std::string& executablePath, bool folderWritable,
                               const std::string& configHome);

// The same for this process: the folder's access rights, and $XDG_CONFIG_HOME or else
// ~/.config for configHome.
std::string SettingsPath(const std::string& executablePath);

// Unreadable values give their defaults; gaps in the engine list close up. An engine whose
// file is missing stays listed: a build being rebuilt or a disk not yet mounted must not be
// dropped from the file by the next save.
Settings LoadSettings(const std::string& path);

// The same from a file's text, and the text of that file with the settings written into it
// (every other section and key kept).
Settings SettingsFromText(const std::string& text);
std::string SettingsText(const std::string& oldText, const Settings& settings);

// Writes the file once, as one text, making its folder when it is missing. An engine whose
// path holds a line break is left out: a value is one line. Throws std::runtime_error(
// "Unable to write to <path>: <reason>"), and then the old file is still whole.
void SaveSettings(const std::string& path, const Settings& settings);

}  // namespace korrimet
