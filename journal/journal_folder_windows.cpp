#include <windows.h>

#include <cstdlib>

#include "journal/journal_folder.h"
#include "text/wide_text.h"

namespace korrimet {

// A run belongs to this machine, so its journal stays out of a roaming profile.
std::string DefaultJournalFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  const std::string base = local && *local ? Narrow(local) : std::string(".");
  return base + "\\korrimet\\runs";
}

}  // namespace korrimet
