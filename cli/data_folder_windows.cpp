#include <windows.h>

#include <cstdlib>

#include "cli/data_folder.h"
#include "text/wide_text.h"

namespace korrimet {

// Baselines belong to this machine, so they stay out of a roaming profile.
std::string BaselineFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  const std::string base = local && *local ? Narrow(local) : std::string(".");
  return base + "\\korrimet\\baselines";
}

}  // namespace korrimet
