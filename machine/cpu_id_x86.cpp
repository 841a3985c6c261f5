#include <cpuid.h>

#include <cstring>

#include "machine/cpu_id.h"

namespace korrimet {
namespace {

std::string Registers(unsigned a, unsigned b, unsigned c, unsigned d) {
  char text[16];
  std::memcpy(text, &a, 4);
  std::memcpy(text + 4, &b, 4);
  std::memcpy(text + 8, &c, 4);
  std::memcpy(text + 12, &d, 4);
  return std::string(text, 16);
}

std::string Trim(std::string s) {
  // The explicit length 2 keeps the NUL in the set, so padding such as that after "KVMKVMKVM" goes
  // too.
  s.erase(s.find_last_not_of(std::string(" \0", 2)) + 1);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

CpuIdentity AskProcessor() {
  CpuIdentity id;
  unsigned a, b, c, d;
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    id.hypervisor = c & (1u << 31);
  }
  if (id.hypervisor) {
    __cpuid(0x40000000, a, b, c, d);
    id.hypervisorVendor = Trim(Registers(b, c, d, 0).substr(0, 12));
    if (id.hypervisorVendor == "Microsoft Hv" && a >= 0x40000003u) {
      __cpuid(0x40000003, a, b, c, d);
      id.hyperVRoot = b & 1u;
    }
  }
  if (static_cast<unsigned>(__get_cpuid_max(0x80000000, nullptr)) >= 0x80000004u) {
    std::string brand;
    for (unsigned leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
      __cpuid(leaf, a, b, c, d);
      brand += Registers(a, b, c, d);
    }
    id.brand = Trim(brand.substr(0, brand.find('\0')));
  }
  return id;
}

}  // namespace

// Asked once: the answers do not change, and inside a virtual machine every CPUID
// instruction traps to the hypervisor, which a report's facts ask some ten times.
CpuIdentity ReadCpuIdentity() {
  static const CpuIdentity id = AskProcessor();
  return id;
}

}  // namespace korrimet
