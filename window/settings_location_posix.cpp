/*
 * Finds the settings path on POSIX systems: beside the program for a portable copy whose folder
 * access() reports writable, otherwise under the XDG configuration folder.
 */
#include <unistd.h>

#include <filesystem>

#include "text/xdg_folder.h"
#include "window/install_kind.h"
#include "window/settings_file.h"

namespace korrimet {

std::string SettingsPath(const std::string& executablePath) {
  const std::string folder = std::filesystem::path(executablePath).parent_path().string();
  const bool writable = kPortableCopy && !folder.empty() && ::access(folder.c_str(), W_OK) == 0;
  return ChooseSettingsPath(executablePath, writable, XdgFolder("XDG_CONFIG_HOME", ".config"));
}

}  // namespace korrimet
