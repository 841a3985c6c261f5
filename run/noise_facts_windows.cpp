#include <windows.h>

#include "run/noise_facts.h"

namespace korrimet {
namespace {

double Seconds(const FILETIME& t) {
  return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                             t.dwLowDateTime) /
         1e7;
}

std::optional<bool> OnBattery() {
  SYSTEM_POWER_STATUS power;
  if (!GetSystemPowerStatus(&power)) return std::nullopt;
  if (power.ACLineStatus == 0 || power.ACLineStatus == 1) return power.ACLineStatus == 0;
  return std::nullopt;  // 255: the system does not know
}

}  // namespace

// Windows says nothing of governors, turbo, SMT switches, a load average or thermal
// throttling that a program can read without privileges, and its page file is not swap as
// the warning means it; only the power supply is asked.
NoiseFacts ReadNoiseFacts(const SystemFiles&, const std::vector<int>&) {
  NoiseFacts facts;
  facts.onBattery = OnBattery();
  return facts;
}

// The kernel time that GetSystemTimes reports includes the idle time.
std::optional<CpuTimes> ReadCpuTimes(const SystemFiles&) {
  FILETIME idle, kernel, user;
  if (!GetSystemTimes(&idle, &kernel, &user)) return std::nullopt;
  CpuTimes times;
  times.total = Seconds(kernel) + Seconds(user);
  times.busy = times.total - Seconds(idle);
  if (FILETIME created, exited, ownKernel, ownUser;
      GetProcessTimes(GetCurrentProcess(), &created, &exited, &ownKernel, &ownUser))
    times.own = Seconds(ownKernel) + Seconds(ownUser);
  return times;
}

}  // namespace korrimet
