#pragma once

// Which machine and which boot of it a run ran on: a journal is continued on its own host
// only, and the engine it left running can only still run in the same boot.
#include <string>

namespace korrimet {

// The machine's host name; empty when it does not say.
std::string HostName();
// An id that changes at every boot; empty when the system does not say.
std::string BootId();
// This process's id.
long long CurrentProcessId();

}  // namespace korrimet
