#pragma once

// Machine facts that never change, so that a report's header is the same on every machine.
#include "machine/machine_facts.h"

namespace korrimet::test {

struct StillFacts : MachineFacts {
  bool IsSafeMode() const override { return false; }
  bool IsRunningInVM() const override { return false; }
  std::string GetProcessorName() const override { return "CPU"; }
  std::string GetOSDescription() const override { return "OS"; }
  std::optional<bool> HyperThreadingEnabled() const override { return false; }
  std::string GetHostName() const override { return "node"; }
};

}  // namespace korrimet::test
