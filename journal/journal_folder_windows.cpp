#include "journal/journal_folder.h"
#include "text/local_folder.h"

namespace korrimet {

// A run belongs to this machine, so its journal stays out of a roaming profile.
std::string DefaultJournalFolder() {
  return LocalAppDataFolder() + "\\korrimet\\runs";
}

}  // namespace korrimet
