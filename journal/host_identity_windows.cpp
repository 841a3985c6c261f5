/*
 * Asks Windows for the host name, the boot count and the process id; a failed query gives an empty
 * text.
 */
#include <windows.h>

#include "journal/host_identity.h"
#include "text/wide_text.h"

namespace korrimet {

std::string HostName() {
  wchar_t name[256] = {};
  // Counted in wide characters, not bytes.
  DWORD size = 256;
  return GetComputerNameExW(ComputerNameDnsHostname, name, &size) ? Narrow(name) : "";
}

// Windows counts its boots in the registry.
std::string BootId() {
  // size goes in as the room in id; the type flag refuses a value that is not a DWORD.
  DWORD id = 0, size = sizeof id;
  if (RegGetValueW(HKEY_LOCAL_MACHINE,
                   L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory "
                   L"Management\\PrefetchParameters",
                   L"BootId", RRF_RT_REG_DWORD, nullptr, &id, &size) != ERROR_SUCCESS)
    return "";
  return std::to_string(id);
}

long long CurrentProcessId() {
  return GetCurrentProcessId();
}

}  // namespace korrimet
