#pragma once

// Machine facts on Windows: the boot mode, CPUID, the running processes, ntdll's exports,
// the registry and the version the system reports of itself.
#include <functional>
#include <optional>
#include <string>

#include "machine/cpu_id.h"
#include "machine/machine_facts.h"

namespace korrimet {

class WindowsMachineFacts : public MachineFacts {
 public:
  explicit WindowsMachineFacts(std::function<CpuIdentity()> cpu = ReadCpuIdentity);

  bool IsSafeMode() const override;
  bool IsRunningInVM() const override;
  std::string GetProcessorName() const override;
  std::string GetOSDescription() const override;
  std::optional<bool> HyperThreadingEnabled() const override;
  std::string GetHostName() const override;

  bool IsVirtualPC() const;
  bool IsVMware() const;
  bool IsVirtualBox() const;
  bool IsWine() const;

 private:
  bool OtherHypervisor() const;

  std::function<CpuIdentity()> cpu_;
};

// The system's name for a version, e.g. "Windows 11" for 10.0 from build 22000 on, or
// "Windows Server 2022"; "Windows" for a version it does not know.
std::string WindowsName(int major, int minor, int build, bool server);
// "Windows 11 (Version 10.0, Build 22631, 64-bit Edition)", with "Service Pack N" after
// the name when servicePack is above 0.
std::string WindowsDescription(const std::string& name, int servicePack, int major, int minor,
                               int build, bool wide);

}  // namespace korrimet
