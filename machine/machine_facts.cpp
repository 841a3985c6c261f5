/*
 * Gathers a machine's facts and the run's place in a Slurm job into one MachineSnapshot. The
 * environment comes in as a function; the shorter TakeSnapshot passes std::getenv and leaves the
 * rest to the longer one.
 */
#include "machine/machine_facts.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace korrimet {
namespace {

// The number must fill the whole text: "12" gives 12, while "", "12a", " 12", "+12", "-1" and a
// number beyond 64 bits give none.
std::optional<std::int64_t> WholeOf(const char* text) {
  if (!text || !*text) return std::nullopt;
  std::int64_t value = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, value);
  if (error != std::errc() || at != end || value < 0) return std::nullopt;
  return value;
}

}  // namespace

SlurmPlace SlurmPlaceOf(const Environment& environment) {
  SlurmPlace place;
  place.job = WholeOf(environment("SLURM_ARRAY_JOB_ID"));
  // Each task of a job array has a SLURM_JOB_ID of its own, so this one serves only where the
  // array's shared id gave no number.
  if (!place.job) place.job = WholeOf(environment("SLURM_JOB_ID"));
  place.task = WholeOf(environment("SLURM_ARRAY_TASK_ID"));
  return place;
}

MachineSnapshot TakeSnapshot(const MachineFacts& facts, const Environment& environment) {
  MachineSnapshot s;
  s.os = facts.GetOSDescription();
  s.processor = facts.GetProcessorName();
  s.safeMode = facts.IsSafeMode();
  s.inVm = facts.IsRunningInVM();
  // A virtual machine's processors say nothing sure about the host's cores.
  if (!s.inVm) s.hyperThreading = facts.HyperThreadingEnabled();
  s.node = facts.GetHostName();
  const SlurmPlace slurm = SlurmPlaceOf(environment);
  s.slurmJob = slurm.job;
  s.slurmTask = slurm.task;
  return s;
}

MachineSnapshot TakeSnapshot(const MachineFacts& facts) {
  return TakeSnapshot(facts, [](const char* name) { return std::getenv(name); });
}

}  // namespace korrimet
