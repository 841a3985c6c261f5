/*
 * Places saved baselines in a folder under the XDG data folder.
 */
#include "cli/data_folder.h"
#include "text/xdg_folder.h"

namespace korrimet {

std::string BaselineFolder() {
  return XdgFolder("XDG_DATA_HOME", ".local/share") + "/korrimet/baselines";
}

}  // namespace korrimet
