/*
 * Places the journals under the user's XDG state folder.
 */
#include "journal/journal_folder.h"
#include "text/xdg_folder.h"

namespace korrimet {

std::string DefaultJournalFolder() {
  return XdgFolder("XDG_STATE_HOME", ".local/state") + "/korrimet/runs";
}

}  // namespace korrimet
