#pragma once

// What on a machine can distort a reading: the frequency governor, turbo, SMT, the load,
// thermal throttling, running on battery and swapping. Each fact is none where the machine
// does not say. Read below a root (see SystemFiles), so tests give small trees.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "run/system_files.h"

namespace korrimet {

struct NoiseFacts {
  std::vector<std::pair<int, std::string>> governors;  // per CPU used that names one
  std::optional<bool> boost;                           // turbo or boost on
  std::optional<bool> smtActive;
  std::optional<double> loadAverage;          // over the last minute
  std::optional<std::int64_t> throttleCount;  // thermal throttle events of all CPUs so far
  std::optional<bool> onBattery;
  std::optional<std::int64_t> swapUsedBytes;
};

// cpus: the CPUs the engines use; empty for those this process may use.
NoiseFacts ReadNoiseFacts(const SystemFiles& files, const std::vector<int>& cpus);

// The time all CPUs spent so far, in seconds.
struct CpuTimes {
  double busy = 0;              // running anything, this tool's engines included
  std::optional<double> steal;  // taken by the hypervisor for other machines, where known
  double total = 0;
  // Of the busy time, this tool's own (all its threads, not the engines), where known.
  std::optional<double> own;
};
std::optional<CpuTimes> ReadCpuTimes(const SystemFiles& files);

}  // namespace korrimet
