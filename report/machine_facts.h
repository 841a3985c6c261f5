#pragma once

// Facts about the machine that head the report and decide whether a speedup counts as
// sound. Nothing is cached: every call asks the system again.
#include <memory>
#include <string>

namespace korrimet {

class MachineFacts {
 public:
  virtual ~MachineFacts() = default;
  virtual bool IsSafeMode() const = 0;     // started in single-user, rescue or emergency mode
  virtual bool IsRunningInVM() const = 0;  // any hypervisor or compatibility layer
  virtual std::string GetProcessorName() const = 0;  // empty when unknown
  virtual std::string GetOSDescription() const = 0;
  virtual bool HyperThreadingEnabled() const = 0;
};

// The facts of the machine the tool runs on.
std::unique_ptr<MachineFacts> SystemMachineFacts();

}  // namespace korrimet
