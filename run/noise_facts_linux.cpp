/*
 * Reads the machine's state from the text files of /proc and /sys through SystemFiles, so that a
 * test can hand in a small tree. ReadNoiseFacts asks one helper per fact, and text that a helper
 * cannot parse leaves that fact none rather than false or zero. ReadCpuTimes stands apart: it
 * gives running totals, so a load over a span is the difference of two calls. It also asks the
 * live system for the tick length and this process's own time, which no test tree can set.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <sstream>

#include "run/cpu_set.h"
#include "run/noise_facts.h"

namespace korrimet {
namespace {

// Digits only: empty text, a sign or a blank inside gives none. ThrottleCount also uses it to tell
// "cpu12" from "cpufreq".
std::optional<std::int64_t> Integer(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoll(text);
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

std::optional<bool> Flag(const std::string& text) {
  if (text == "1" || text == "0") return text == "1";
  return std::nullopt;
}

std::optional<bool> Boost(const SystemFiles& files) {
  // intel_pstate says whether turbo is off; other drivers whether boost is on.
  if (const auto noTurbo = Flag(files.Value("/sys/devices/system/cpu/intel_pstate/no_turbo")))
    return !*noTurbo;
  return Flag(files.Value("/sys/devices/system/cpu/cpufreq/boost"));
}

std::optional<std::int64_t> ThrottleCount(const SystemFiles& files) {
  // Stays none until a counter is read, so "no counters here" differs from a sum of 0.
  std::optional<std::int64_t> sum;
  for (const std::string& cpu : files.List("/sys/devices/system/cpu")) {
    // Only the cpuN folders have counters; the others are a dozen files opened in vain.
    if (cpu.size() < 4 || cpu.rfind("cpu", 0) != 0 || !Integer(cpu.substr(3))) continue;
    for (const char* kind : {"core", "package"}) {
      const auto count = Integer(files.Value("/sys/devices/system/cpu/" + cpu +
                                             "/thermal_throttle/" + kind + "_throttle_count"));
      if (count) sum = sum.value_or(0) + *count;
    }
  }
  return sum;
}

// On battery when the mains supply is offline, or, without one, when a battery discharges.
std::optional<bool> OnBattery(const SystemFiles& files) {
  std::optional<bool> battery;
  for (const std::string& supply : files.List("/sys/class/power_supply")) {
    const std::string folder = "/sys/class/power_supply/" + supply;
    const std::string type = files.Value(folder + "/type");
    // A mains supply settles the answer at once, even if a battery was listed before it.
    if (type == "Mains") return files.Value(folder + "/online") == "0";
    if (type == "Battery") battery = files.Value(folder + "/status") == "Discharging";
  }
  return battery;
}

std::optional<std::int64_t> MeminfoKib(const std::string& meminfo, const std::string& key) {
  std::istringstream lines(meminfo);
  for (std::string line; std::getline(lines, line);) {
    // The colon makes the whole name match, not just its beginning.
    if (line.rfind(key + ":", 0) != 0) continue;
    std::istringstream value(line.substr(key.size() + 1));
    std::int64_t kib;
    if (value >> kib) return kib;
  }
  return std::nullopt;
}

std::optional<std::int64_t> SwapUsedBytes(const SystemFiles& files) {
  const std::string meminfo = files.Read("/proc/meminfo");
  const auto total = MeminfoKib(meminfo, "SwapTotal");
  const auto free = MeminfoKib(meminfo, "SwapFree");
  if (!total || !free) return std::nullopt;
  // Meminfo counts in KiB: 2048 total and 1536 free give 512 * 1024 = 524288 bytes.
  return (*total - *free) * 1024;
}

}  // namespace

NoiseFacts ReadNoiseFacts(const SystemFiles& files, const std::vector<int>& cpus) {
  NoiseFacts facts;
  for (int cpu : cpus.empty() ? AllowedCpus() : cpus) {
    const std::string governor = files.Value("/sys/devices/system/cpu/cpu" + std::to_string(cpu) +
                                             "/cpufreq/scaling_governor");
    if (!governor.empty()) facts.governors.emplace_back(cpu, governor);
  }
  facts.boost = Boost(files);
  facts.smtActive = Flag(files.Value("/sys/devices/system/cpu/smt/active"));
  std::istringstream loadavg(files.Read("/proc/loadavg"));
  // The file's first number is the one-minute average; the rest is left unread.
  if (double load; loadavg >> load) facts.loadAverage = load;
  facts.throttleCount = ThrottleCount(files);
  facts.onBattery = OnBattery(files);
  facts.swapUsedBytes = SwapUsedBytes(files);
  return facts;
}

std::optional<CpuTimes> ReadCpuTimes(const SystemFiles& files) {
  std::istringstream stat(files.Read("/proc/stat"));
  std::string label;
  // user nice system idle iowait irq softirq steal, in clock ticks
  std::uint64_t t[8] = {};
  // The first line, labelled "cpu", sums all CPUs; the "cpu0" lines after it are not read.
  if (!(stat >> label) || label != "cpu") return std::nullopt;
  for (auto& v : t)
    if (!(stat >> v)) return std::nullopt;
  const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  CpuTimes times;
  // Idle (t[3]), iowait (t[4]) and steal (t[7]) are not busy, yet all eight count in the total.
  times.busy = static_cast<double>(t[0] + t[1] + t[2] + t[5] + t[6]) * tick;
  times.steal = static_cast<double>(t[7]) * tick;
  for (auto v : t) times.total += static_cast<double>(v) * tick;
  // RUSAGE_SELF covers all threads of this process but not its children, so engine time stays out.
  if (rusage usage{}; getrusage(RUSAGE_SELF, &usage) == 0)
    times.own = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  return times;
}

}  // namespace korrimet
