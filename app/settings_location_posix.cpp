/*
 * Puts the settings beside the executable for a portable copy in a writable folder, and otherwise
 * under the user's configuration folder.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/install_kind.h"
#include "app/settings_file.h"

namespace korrimet {

std::string SettingsPath(const std::string& executablePath) {
  const std::string folder = std::filesystem::path(executablePath).parent_path().string();
  const bool writable = kPortableCopy && !folder.empty() && ::access(folder.c_str(), W_OK) == 0;
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // A variable set to empty text counts as unset; with neither set, the path is relative to the
  // working directory.
  const std::string config = configHome && *configHome ? configHome
                             : home && *home           ? std::string(home) + "/.config"
                                                       : std::string(".config");
  return ChooseSettingsPath(executablePath, writable, config);
}

}  // namespace korrimet
