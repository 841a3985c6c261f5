#include "machine/windows_machine_facts.h"

#include <windows.h>
// After windows.h, which they need.
#include <tlhelp32.h>

#include <memory>
#include <vector>

#include "text/text.h"
#include "text/wide_text.h"

namespace korrimet {
namespace {

struct NamedVersion {
  int major, minor, fromBuild;
  bool server;
  const char* name;
};

// The newest first, so that the first match is the one.
constexpr NamedVersion kVersionNames[] = {
    {10, 0, 22000, false, "Windows 11"},
    {10, 0, 0, false, "Windows 10"},
    {6, 3, 0, false, "Windows 8.1"},
    {6, 2, 0, false, "Windows 8"},
    {6, 1, 0, false, "Windows 7"},
    {6, 0, 0, false, "Windows Vista"},
    {10, 0, 26100, true, "Windows Server 2025"},
    {10, 0, 20348, true, "Windows Server 2022"},
    {10, 0, 17763, true, "Windows Server 2019"},
    {10, 0, 0, true, "Windows Server 2016"},
    {6, 3, 0, true, "Windows Server 2012 R2"},
    {6, 2, 0, true, "Windows Server 2012"},
    {6, 1, 0, true, "Windows Server 2008 R2"},
    {6, 0, 0, true, "Windows Server 2008"},
};

// What the system says of its version; GetVersionEx answers what the program's manifest
// claims to know instead.
std::optional<OSVERSIONINFOEXW> SystemVersion() {
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) return std::nullopt;
  return info;
}

std::wstring RegistryText(HKEY root, const wchar_t* key, const wchar_t* value) {
  DWORD bytes = 0;
  if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
    return L"";
  std::wstring text(bytes / sizeof(wchar_t), L'\0');
  if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS)
    return L"";
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

}  // namespace

std::string WindowsName(int major, int minor, int build, bool server) {
  for (const NamedVersion& v : kVersionNames)
    if (v.major == major && v.minor == minor && build >= v.fromBuild && v.server == server)
      return v.name;
  return "Windows";
}

std::string WindowsDescription(const std::string& name, int servicePack, int major, int minor,
                               int build, bool wide) {
  const std::string pack = servicePack > 0 ? " Service Pack " + std::to_string(servicePack) : "";
  return name + pack + " (Version " + std::to_string(major) + "." + std::to_string(minor) +
         ", Build " + std::to_string(build) + ", " + (wide ? "64-bit Edition" : "32-bit Edition") +
         ")";
}

WindowsMachineFacts::WindowsMachineFacts(std::function<CpuIdentity()> cpu) : cpu_(std::move(cpu)) {}

// SM_CLEANBOOT: 0 a normal boot, 1 fail-safe, 2 fail-safe with network.
bool WindowsMachineFacts::IsSafeMode() const {
  return GetSystemMetrics(SM_CLEANBOOT) != 0;
}

// Hyper-V, the successor of Virtual PC, names itself through CPUID; its root partition is
// the machine's own system.
bool WindowsMachineFacts::IsVirtualPC() const {
  const CpuIdentity cpu = cpu_();
  return cpu.hypervisorVendor == "Microsoft Hv" && !cpu.hyperVRoot;
}

bool WindowsMachineFacts::IsVMware() const {
  return cpu_().hypervisorVendor == "VMwareVMware";
}

bool WindowsMachineFacts::IsVirtualBox() const {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W process{};
  process.dwSize = sizeof process;
  bool found = false;
  for (bool more = Process32FirstW(snapshot, &process); more && !found;
       more = Process32NextW(snapshot, &process))
    found = std::wstring_view(process.szExeFile).find(L"VBoxService.exe") != std::wstring::npos;
  CloseHandle(snapshot);
  return found;
}

// Wine's ntdll exports functions of its own that Windows' never had.
bool WindowsMachineFacts::IsWine() const {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && (GetProcAddress(ntdll, "wine_get_version") ||
                   GetProcAddress(ntdll, "wine_nt_to_unix_file_name"));
}

// The four probes know only the hypervisors of their time; any other one that the processor
// reports counts too, except Hyper-V's root partition.
bool WindowsMachineFacts::OtherHypervisor() const {
  const CpuIdentity cpu = cpu_();
  return cpu.hypervisor && !cpu.hyperVRoot;
}

bool WindowsMachineFacts::IsRunningInVM() const {
  return IsVirtualPC() || IsVMware() || IsVirtualBox() || IsWine() || OtherHypervisor();
}

std::string WindowsMachineFacts::GetProcessorName() const {
  const std::string name = Trim(
      Narrow(RegistryText(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                          L"ProcessorNameString")));
  return name.empty() ? cpu_().brand : name;
}

// This is a 64-bit program, which runs on a 64-bit Windows only.
std::string WindowsMachineFacts::GetOSDescription() const {
  const auto v = SystemVersion();
  if (!v) return "Windows";
  const bool server = v->wProductType != VER_NT_WORKSTATION;
  const int major = static_cast<int>(v->dwMajorVersion);
  const int minor = static_cast<int>(v->dwMinorVersion);
  const int build = static_cast<int>(v->dwBuildNumber);
  return WindowsDescription(WindowsName(major, minor, build, server), v->wServicePackMajor, major,
                            minor, build, true);
}

// Whether any core runs more than one logical processor.
std::optional<bool> WindowsMachineFacts::HyperThreadingEnabled() const {
  DWORD bytes = 0;
  GetLogicalProcessorInformationEx(RelationProcessorCore, nullptr, &bytes);
  if (bytes == 0) return std::nullopt;
  std::vector<char> buffer(bytes);
  auto* first = reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data());
  if (!GetLogicalProcessorInformationEx(RelationProcessorCore, first, &bytes) || bytes == 0)
    return std::nullopt;
  for (DWORD at = 0; at < bytes;) {
    const auto* core = reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(&buffer[at]);
    if (core->Processor.Flags & LTP_PC_SMT) return true;
    at += core->Size;
  }
  return false;
}

std::string WindowsMachineFacts::GetHostName() const {
  wchar_t name[256];
  DWORD size = sizeof name / sizeof name[0];
  if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return "";
  return Narrow(std::wstring(name, size));
}

std::unique_ptr<MachineFacts> SystemMachineFacts() {
  return std::make_unique<WindowsMachineFacts>();
}

}  // namespace korrimet
