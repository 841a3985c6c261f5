#pragma once

// What the processor says of itself through CPUID.
#include <string>

namespace korrimet {

struct CpuIdentity {
  bool hypervisor = false;       // leaf 1, ECX bit 31
  std::string hypervisorVendor;  // leaf 0x40000000, e.g. "KVMKVMKVM", "VMwareVMware"
  std::string brand;             // leaves 0x80000002-4, blanks trimmed
  // Hyper-V's root partition (leaf 0x40000003, EBX bit 0): the machine's own system, which
  // Windows runs under Hyper-V when virtualisation-based security is on.
  bool hyperVRoot = false;
};

// All empty or false on a processor without CPUID.
CpuIdentity ReadCpuIdentity();

}  // namespace korrimet
