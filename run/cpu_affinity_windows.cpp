#include <windows.h>

#include "run/cpu_set.h"

namespace korrimet {
namespace {

// A mask reaches the 64 CPUs of the tool's processor group, as the affinity calls do.
constexpr int kMaskCpus = 64;

}  // namespace

std::vector<int> AllowedCpus() {
  DWORD_PTR process = 0, system = 0;
  std::vector<int> cpus;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return cpus;
  for (int cpu = 0; cpu < kMaskCpus; ++cpu)
    if (process & (DWORD_PTR{1} << cpu)) cpus.push_back(cpu);
  return cpus;
}

// The engines get the thread's affinity when their shell starts (see GetCommandOutput).
bool PinThread(const std::vector<int>& cpus) {
  DWORD_PTR mask = 0;
  for (int cpu : cpus)
    if (cpu >= 0 && cpu < kMaskCpus) mask |= DWORD_PTR{1} << cpu;
  return mask != 0 && SetThreadAffinityMask(GetCurrentThread(), mask) != 0;
}

}  // namespace korrimet
