/*
 * Converts between lists of CPU numbers and the kernel's affinity mask of the calling thread, one
 * call to read it and one to set it.
 */
#include <pthread.h>
#include <sched.h>

#include "run/cpu_set.h"

namespace korrimet {

std::vector<int> AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

// Numbers outside the mask are skipped; with none left the mask is empty and the kernel refuses
// it.
bool PinThread(const std::vector<int>& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu : cpus)
    if (cpu >= 0 && cpu < CPU_SETSIZE) CPU_SET(cpu, &set);
  // A thread's affinity is what the processes it starts inherit.
  return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
}

}  // namespace korrimet
