#include "machine/machine_facts.h"

namespace korrimet {

MachineSnapshot TakeSnapshot(const MachineFacts& facts) {
  MachineSnapshot s;
  s.os = facts.GetOSDescription();
  s.processor = facts.GetProcessorName();
  s.safeMode = facts.IsSafeMode();
  s.inVm = facts.IsRunningInVM();
  // A virtual machine's processors say nothing sure about the host's cores.
  if (!s.inVm) s.hyperThreading = facts.HyperThreadingEnabled();
  return s;
}

}  // namespace korrimet
