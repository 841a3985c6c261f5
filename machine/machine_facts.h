#pragma once

// Facts about the machine that head the report and decide whether a speedup counts as
// sound. The facts ask the system at every call; a report reads them once, as a snapshot.
#include <cstdint>
#include <functional>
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
  virtual std::string GetHostName() const = 0;  // empty when unknown
};

// The facts of the machine the tool runs on.
std::unique_ptr<MachineFacts> SystemMachineFacts();

struct MachineSnapshot {
  std::string os;
  std::string processor;
  bool safeMode = false;
  bool inVm = false;
  std::optional<bool> hyperThreading;  // none inside a virtual machine or when not known
  std::string node;                    // the host name; empty when not known
  // The Slurm job (the array job where there is one) and the array task the run was one of;
  // none outside Slurm.
  std::optional<std::int64_t> slurmJob, slurmTask;
};

// Where a run stands in a Slurm job, from the variables Slurm sets for it.
struct SlurmPlace {
  std::optional<std::int64_t> job, task;
};

// The environment's value of a variable; null when it is not set.
using Environment = std::function<const char*(const char*)>;

// The job from SLURM_ARRAY_JOB_ID, else SLURM_JOB_ID, the task from SLURM_ARRAY_TASK_ID;
// none where a variable is not set or not a whole number.
SlurmPlace SlurmPlaceOf(const Environment& environment);

// The facts, with the Slurm place from environment.
MachineSnapshot TakeSnapshot(const MachineFacts& facts, const Environment& environment);
// The same from this process's environment.
MachineSnapshot TakeSnapshot(const MachineFacts& facts);

}  // namespace korrimet
