#pragma once

// Machine facts on Linux: the kernel command line, /proc, /sys/class/dmi/id,
// /sys/hypervisor, /etc/os-release and CPUID.
#include <functional>
#include <optional>
#include <string>

#include "machine/cpu_id.h"
#include "machine/machine_facts.h"
#include "run/system_files.h"

namespace korrimet {

class LinuxMachineFacts : public MachineFacts {
 public:
  // root: where the file system is read from ("" for the real one); cpu: the CPUID source.
  explicit LinuxMachineFacts(std::string root = "",
                             std::function<CpuIdentity()> cpu = ReadCpuIdentity);

  bool IsSafeMode() const override;
  bool IsRunningInVM() const override;
  std::string GetProcessorName() const override;
  std::string GetOSDescription() const override;
  std::optional<bool> HyperThreadingEnabled() const override;
  std::string GetHostName() const override;

  bool IsVirtualPC() const;
  bool IsVMware() const;
  bool IsVirtualBox() const;
  bool IsWsl() const;

 private:
  std::string Dmi(const std::string& name) const;
  bool OtherHypervisor() const;

  SystemFiles files_;
  std::function<CpuIdentity()> cpu_;
};

// Parsers of the texts the facts come from, kept apart so that they can be tried on any text.
bool CmdlineAsksSafeMode(const std::string& cmdline);
std::string CpuinfoValue(const std::string& cpuinfo, const std::string& key);  // first one
std::string OsReleaseValue(const std::string& osRelease, const std::string& key);
// "Name (Version 6.1, Build 0, 64-bit Edition)" from the kernel release and machine name.
std::string OsDescription(const std::string& name, const std::string& kernelRelease,
                          const std::string& machine);
bool DmiNamesVirtualMachine(const std::string& vendor, const std::string& product);
// Whether any physical package of /proc/cpuinfo has more siblings (logical processors) than
// cores; none when it lists neither.
std::optional<bool> SmtFromCpuinfo(const std::string& cpuinfo);

}  // namespace korrimet
