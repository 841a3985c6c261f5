/*
 * Asks the Linux system who and where this process is.
 */
#include <unistd.h>

#include <fstream>

#include "journal/host_identity.h"

namespace korrimet {

std::string HostName() {
  // The spare last byte keeps a long name terminated.
  char name[256] = {};
  return ::gethostname(name, sizeof name - 1) == 0 ? name : "";
}

std::string BootId() {
  std::string id;
  std::ifstream("/proc/sys/kernel/random/boot_id") >> id;
  return id;
}

long long CurrentProcessId() {
  return ::getpid();
}

}  // namespace korrimet
