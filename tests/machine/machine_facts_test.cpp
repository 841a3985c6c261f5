/*
 * Checks what is learned about a Linux machine from canned system files, so the results do not
 * depend on the machine that runs the tests. Each fixture folder stands in for one machine's
 * files, and the CPU's own answer is passed in separately, empty by default, so a test can set the
 * two against each other. The parsing helpers and the Slurm lookup are also called directly with
 * short texts and a made-up environment.
 */
#include <gtest/gtest.h>

#include <map>

#include "machine/linux_machine_facts.h"

namespace korrimet {
namespace {

// The CPU identity holds the hypervisor bit, the hypervisor's vendor and the processor name. Left
// empty, it makes the facts rest on the fixture's files.
LinuxMachineFacts Facts(const std::string& fixture, CpuIdentity cpu = {}) {
  return LinuxMachineFacts(std::string(FIXTURES "/") + fixture, [cpu] { return cpu; });
}

TEST(MachineFacts, PhysicalMachineInNormalMode) {
  const auto facts = Facts("metal");
  EXPECT_FALSE(facts.IsSafeMode());
  EXPECT_FALSE(facts.IsRunningInVM());  // "vboxservice" in other letter case does not count
  EXPECT_EQ(facts.GetProcessorName(), "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz");
  EXPECT_EQ(facts.GetHostName(), "rack7-node12");
  EXPECT_EQ(Facts("kvm").GetHostName(), "");
}

// The array's job id wins over the task's own: 4711 with task 3, not 4712. A value that is not
// wholly digits counts as unset, so "47x" falls back to 4712; so does one beyond 64 bits.
TEST(MachineFacts, SlurmPlaceFromTheJobsVariables) {
  using Place = std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>;
  const struct {
    std::map<std::string, std::string> variables;
    Place place;
  } cases[] = {
      {{}, {std::nullopt, std::nullopt}},
      {{{"SLURM_JOB_ID", "4711"}}, {4711, std::nullopt}},
      {{{"SLURM_JOB_ID", "4712"}, {"SLURM_ARRAY_JOB_ID", "4711"}, {"SLURM_ARRAY_TASK_ID", "3"}},
       {4711, 3}},
      {{{"SLURM_ARRAY_JOB_ID", "47x"}, {"SLURM_JOB_ID", "4712"}}, {4712, std::nullopt}},
      {{{"SLURM_JOB_ID", ""}, {"SLURM_ARRAY_TASK_ID", "-1"}}, {std::nullopt, std::nullopt}},
      {{{"SLURM_JOB_ID", " 12"}, {"SLURM_ARRAY_TASK_ID", "2.0"}}, {std::nullopt, std::nullopt}},
      {{{"SLURM_JOB_ID", "99999999999999999999"}}, {std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    // Answers as getenv does, with null for a variable that is not set, which differs from one set
    // to empty text.
    const auto place = SlurmPlaceOf([&](const char* name) -> const char* {
      const auto at = c.variables.find(name);
      return at == c.variables.end() ? nullptr : at->second.c_str();
    });
    EXPECT_EQ(Place(place.job, place.task), c.place) << c.variables.size();
  }
  const auto snapshot = TakeSnapshot(Facts("metal"), [](const char* name) -> const char* {
    return std::string(name) == "SLURM_JOB_ID" ? "8" : nullptr;
  });
  EXPECT_EQ(snapshot.node, "rack7-node12");
  EXPECT_EQ(snapshot.slurmJob, std::optional<std::int64_t>(8));
  EXPECT_FALSE(snapshot.slurmTask);
}

TEST(MachineFacts, HyperThreadingFromTheKernelOrEachPackagesSiblingsAndCores) {
  // In smt2x8x1 the 16 processors must be compared across both packages; against the 8 cores of
  // one they would look like SMT.
  const struct {
    const char* fixture;
    std::optional<bool> smt;
  } cases[] = {{"smt4x1", false},       // 4 cores, 1 thread each
               {"smt4x2", true},        // smt/active says 1
               {"smt2x8x1", false},     // two sockets of 8 cores: 16 processors, no SMT
               {"kvm", std::nullopt}};  // a VM that lists neither
  for (const auto& c : cases)
    EXPECT_EQ(Facts(c.fixture).HyperThreadingEnabled(), c.smt) << c.fixture;
  EXPECT_EQ(SmtFromCpuinfo("siblings : 8\ncpu cores : 4\n"), true);
}

// A lone word "1" asks for safe mode, but the 1 at the end of "/dev/sda1" does not.
TEST(MachineFacts, SafeModeFromTheKernelCommandLine) {
  EXPECT_TRUE(Facts("rescue").IsSafeMode());
  EXPECT_TRUE(Facts("single").IsSafeMode());
  EXPECT_FALSE(Facts("kvm").IsSafeMode());
  EXPECT_TRUE(CmdlineAsksSafeMode("ro 1"));
  EXPECT_TRUE(CmdlineAsksSafeMode("emergency"));
  EXPECT_FALSE(CmdlineAsksSafeMode("root=/dev/sda1 ro quiet"));
}

// The metal fixture shows no virtual machine by itself, so in the cases with a CPU identity the
// answer comes from that identity alone.
TEST(MachineFacts, EveryKindOfVirtualMachineIsSeen) {
  EXPECT_TRUE(Facts("kvm").IsRunningInVM());
  EXPECT_TRUE(Facts("xen").IsRunningInVM());
  EXPECT_TRUE(Facts("vbox").IsVirtualBox());
  EXPECT_TRUE(Facts("hyperv").IsVirtualPC());
  EXPECT_TRUE(Facts("vmware").IsVMware());
  EXPECT_TRUE(Facts("wsl").IsWsl());
  EXPECT_TRUE(Facts("metal", {true, "", ""}).IsRunningInVM());  // CPUID hypervisor bit
  EXPECT_TRUE(Facts("metal", {true, "VMwareVMware", ""}).IsVMware());
  EXPECT_TRUE(Facts("metal", {true, "Microsoft Hv", ""}).IsVirtualPC());
  EXPECT_FALSE(Facts("metal").IsVirtualBox());
}

TEST(MachineFacts, ProcessorNamePrefersCpuid) {
  EXPECT_EQ(Facts("kvm", {true, "KVMKVMKVM", "AMD EPYC 7763"}).GetProcessorName(), "AMD EPYC 7763");
  EXPECT_EQ(Facts("kvm").GetProcessorName(), "QEMU Virtual CPU version 2.5+");
  EXPECT_EQ(Facts("xen").GetProcessorName(), "");
}

TEST(MachineFacts, OsDescription) {
  EXPECT_EQ(OsDescription("Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64", "x86_64"),
            "Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 0, 64-bit Edition)");
  // Without a distribution name "Linux" is used, and the fourth number of the release is ignored.
  EXPECT_EQ(OsDescription("", "5.15.90.1-microsoft-standard-WSL2", "i686"),
            "Linux (Version 5.15, Build 90, 32-bit Edition)");
  EXPECT_EQ(
      OsReleaseValue("NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "PRETTY_NAME"),
      "Debian GNU/Linux 12 (bookworm)");
}

}  // namespace
}  // namespace korrimet
