#pragma once

// Facts about the machine that head the report and decide whether a speedup counts as
// sound. The facts ask the system at every call; a report reads them once, as a snapshot.
#include <memory>
#include <optional>
#include <string>

namespace korrimet {

class MachineFacts {
 public:
  virtual ~MachineFacts() = default;
  virtual bool IsSafeMode() const = 0;     // started in single-user, rescue or emergency mode
  virtual bool IsRunningInVM() const = 0;  // any hypervisor or compatibility layer
  virtual std::string GetProcessorName() const = 0;  // empty when unknown
  virtual std::string GetOSDescription() const = 0;
  // Whether a core runs several threads; none where the machine does not say.
  virtual std::optional<bool> HyperThreadingEnabled() const = 0;
};

// The facts of the machine the tool runs on.
std::unique_ptr<MachineFacts> SystemMachineFacts();

struct MachineSnapshot {
  std::string os;
  std::string processor;
  bool safeMode = false;
  bool inVm = false;
  std::optional<bool> hyperThreading;  // none inside a virtual machine or when not known
};

MachineSnapshot TakeSnapshot(const MachineFacts& facts);

}  // namespace korrimet
