/*
 * Reads the folder from the wide-character environment, so non-ASCII user names survive as UTF-8.
 */
#include <windows.h>

#include <cstdlib>

#include "text/local_folder.h"
#include "text/wide_text.h"

namespace korrimet {

std::string LocalAppDataFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  return local && *local ? Narrow(local) : std::string(".");
}

}  // namespace korrimet
