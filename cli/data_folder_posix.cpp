#include <cstdlib>

#include "cli/data_folder.h"

namespace korrimet {

std::string BaselineFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string base = data && *data   ? data
                           : home && *home ? std::string(home) + "/.local/share"
                                           : std::string(".local/share");
  return base + "/korrimet/baselines";
}

}  // namespace korrimet
