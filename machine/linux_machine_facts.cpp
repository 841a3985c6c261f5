#include "machine/linux_machine_facts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "text/text.h"

namespace korrimet {
namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // beyond ASCII can be in a plain char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Compares whole words, so "1" matches on its own but not inside "console=ttyS1".
bool CmdlineAsksSafeMode(const std::string& cmdline) {
  std::istringstream words(cmdline);
  for (std::string w; words >> w;)
    if (w == "single" || w == "S" || w == "1" || w == "rescue" || w == "emergency" ||
        w == "systemd.unit=rescue.target" || w == "systemd.unit=emergency.target")
      return true;
  return false;
}

// Gives the first match, which for a key repeated per processor is the first one's value. The line
// is split at its first colon, so later colons stay in the value.
std::string CpuinfoValue(const std::string& cpuinfo, const std::string& key) {
  std::istringstream lines(cpuinfo);
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(':');
    if (colon != std::string::npos && Trim(line.substr(0, colon)) == key)
      return Trim(line.substr(colon + 1));
  }
  return "";
}

std::string OsReleaseValue(const std::string& osRelease, const std::string& key) {
  std::istringstream lines(osRelease);
  for (std::string line; std::getline(lines, line);) {
    // The match must start the line and include the "=", so NAME does not pick up PRETTY_NAME.
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string value = Trim(line.substr(key.size() + 1));
    // The size test keeps a lone quote, which is both first and last character, from being
    // stripped as a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return "";
}

std::string OsDescription(const std::string& name, const std::string& kernelRelease,
                          const std::string& machine) {
  int version[3] = {0, 0, 0};
  std::istringstream parts(kernelRelease);
  // "6.8.0-45-generic" gives 6, 8 and 0 and stops at the dash; "5.15" stops at its end and leaves
  // the build 0.
  for (int& v : version) {
    if (!(parts >> v)) break;
    if (parts.peek() != '.') break;
    parts.get();
  }
  // s390x is a 64-bit machine whose name lacks the "64" that x86_64 and aarch64 carry.
  const bool wide = Contains(machine, "64") || machine == "s390x";
  return (name.empty() ? "Linux" : name) + " (Version " + std::to_string(version[0]) + "." +
         std::to_string(version[1]) + ", Build " + std::to_string(version[2]) + ", " +
         (wide ? "64-bit Edition" : "32-bit Edition") + ")";
}

bool DmiNamesVirtualMachine(const std::string& vendor, const std::string& product) {
  // The text is lowered, so names added to the list must be in lower case.
  const std::string text = Lower(vendor + " " + product);
  for (const char* name : {"qemu", "kvm", "vmware", "virtualbox", "innotek", "xen", "bochs",
                           "parallels", "bhyve", "openstack", "amazon ec2", "google compute",
                           "cloud hypervisor", "firecracker", "virtual machine"})
    if (Contains(text, name)) return true;
  return false;
}

// True as soon as one block lists more siblings than cores, as 16 against 8; false if blocks have
// both values but none does, as 8 against 8; none if no block has both.
std::optional<bool> SmtFromCpuinfo(const std::string& cpuinfo) {
  std::optional<bool> smt;
  std::istringstream blocks(cpuinfo);
  std::string block, line;
  // One block per logical processor, ended by an empty line.
  while (blocks.good()) {
    block.clear();
    while (std::getline(blocks, line) && !Trim(line).empty()) block += line + "\n";
    const std::string siblings = CpuinfoValue(block, "siblings");
    const std::string cores = CpuinfoValue(block, "cpu cores");
    if (siblings.empty() || cores.empty()) continue;
    smt = smt.value_or(false) || std::atoi(siblings.c_str()) > std::atoi(cores.c_str());
  }
  return smt;
}

LinuxMachineFacts::LinuxMachineFacts(std::string root, std::function<CpuIdentity()> cpu)
    : files_(std::move(root)), cpu_(std::move(cpu)) {}

std::string LinuxMachineFacts::Dmi(const std::string& name) const {
  return files_.Value("/sys/class/dmi/id/" + name);
}

bool LinuxMachineFacts::IsSafeMode() const {
  return CmdlineAsksSafeMode(files_.Read("/proc/cmdline"));
}

bool LinuxMachineFacts::IsVirtualPC() const {
  // The firmware test wants both names, since the vendor also makes physical machines.
  return cpu_().hypervisorVendor == "Microsoft Hv" ||
         (Dmi("sys_vendor") == "Microsoft Corporation" && Dmi("product_name") == "Virtual Machine");
}

bool LinuxMachineFacts::IsVMware() const {
  return cpu_().hypervisorVendor == "VMwareVMware" ||
         Contains(Lower(Dmi("sys_vendor") + " " + Dmi("product_name")), "vmware");
}

bool LinuxMachineFacts::IsVirtualBox() const {
  if (Dmi("product_name") == "VirtualBox") return true;
  for (const std::string& pid : files_.List("/proc")) {
    // Only the all-digit entries of /proc are processes.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (Contains(files_.Read("/proc/" + pid + "/comm"), "VBoxService")) return true;
    std::error_code linkError;
    // This goes past files_, so the root has to be put in front by hand. With the error_code, a
    // process that has ended or whose link may not be read is passed over instead of throwing.
    const auto exe =
        std::filesystem::read_symlink(files_.Root() + "/proc/" + pid + "/exe", linkError);
    if (!linkError && Contains(exe.filename().string(), "VBoxService")) return true;
  }
  return false;
}

// The compatibility layer a Linux build of the tool can find itself in.
bool LinuxMachineFacts::IsWsl() const {
  // Lowered first because the release spells the name with or without a capital, depending on the
  // kernel.
  return Contains(Lower(files_.Read("/proc/sys/kernel/osrelease")), "microsoft");
}

// The four probes above know only the hypervisors of one desktop platform; Linux machines
// mostly run on KVM, Xen, QEMU and the like, which the processor and the firmware name.
bool LinuxMachineFacts::OtherHypervisor() const {
  return cpu_().hypervisor || !files_.Value("/sys/hypervisor/type").empty() ||
         DmiNamesVirtualMachine(Dmi("sys_vendor"), Dmi("product_name"));
}

// The search of every process for VirtualBox's service comes last: it costs more than the
// other probes together, and on most virtual machines one of them has answered already.
bool LinuxMachineFacts::IsRunningInVM() const {
  return IsVirtualPC() || IsVMware() || IsWsl() || OtherHypervisor() || IsVirtualBox();
}

std::string LinuxMachineFacts::GetProcessorName() const {
  const std::string brand = cpu_().brand;
  return brand.empty() ? CpuinfoValue(files_.Read("/proc/cpuinfo"), "model name") : brand;
}

std::string LinuxMachineFacts::GetOSDescription() const {
  const std::string name = OsReleaseValue(files_.Read("/etc/os-release"), "PRETTY_NAME");
  std::string release = files_.Value("/proc/sys/kernel/osrelease");
  std::string machine;
  utsname uts;
  if (::uname(&uts) == 0) {
    machine = uts.machine;
    // Under another root the release stays the one read from its files, while the machine type
    // still comes from the running kernel.
    if (files_.Root().empty()) release = uts.release;
  }
  return OsDescription(name, release, machine);
}

// The kernel says whether SMT is active; older kernels only list each package's siblings
// and cores.
std::optional<bool> LinuxMachineFacts::HyperThreadingEnabled() const {
  const std::string active = files_.Value("/sys/devices/system/cpu/smt/active");
  // Any other content, or none, leaves the question to cpuinfo.
  if (active == "1" || active == "0") return active == "1";
  return SmtFromCpuinfo(files_.Read("/proc/cpuinfo"));
}

std::string LinuxMachineFacts::GetHostName() const {
  return files_.Value("/proc/sys/kernel/hostname");
}

std::unique_ptr<MachineFacts> SystemMachineFacts() {
  return std::make_unique<LinuxMachineFacts>();
}

}  // namespace korrimet
