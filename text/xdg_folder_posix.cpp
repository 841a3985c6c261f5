/*
 * Gives the folder from the variable, else under HOME, counting empty as unset; with neither,
 * homeRelative stays relative.
 */
#include <cstdlib>

#include "text/xdg_folder.h"

namespace korrimet {

std::string XdgFolder(const char* variable, const std::string& homeRelative) {
  const char* set = std::getenv(variable);
  if (set && *set) return set;
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/" + homeRelative : homeRelative;
}

}  // namespace korrimet
