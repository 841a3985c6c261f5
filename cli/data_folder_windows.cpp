#include "cli/data_folder.h"
#include "text/local_folder.h"

namespace korrimet {

// Baselines belong to this machine, so they stay out of a roaming profile.
std::string BaselineFolder() {
  return LocalAppDataFolder() + "\\korrimet\\baselines";
}

}  // namespace korrimet
