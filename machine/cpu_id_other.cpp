#include "machine/cpu_id.h"

namespace korrimet {

// Processors other than x86 have no CPUID. The machine facts then take the processor's
// name and the hypervisor from what the system says of them (/proc/cpuinfo, DMI).
CpuIdentity ReadCpuIdentity() {
  return {};
}

}  // namespace korrimet
