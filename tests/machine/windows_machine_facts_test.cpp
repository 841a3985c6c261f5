/*
 * Checks how Windows versions are named and described and how hypervisors are told apart. The
 * naming functions take plain numbers and the hypervisor tests take a made-up processor identity,
 * so both give the same answers on any machine; the last test alone asks the running system and
 * therefore needs Wine.
 */
#include "machine/windows_machine_facts.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

// Replaces the CPUID query with a fixed identity. Its last field marks the root partition.
WindowsMachineFacts WithCpu(CpuIdentity cpu) {
  return WindowsMachineFacts([cpu] { return cpu; });
}

TEST(WindowsMachineFacts, NamesEachVersionAsTheSystemDoes) {
  // Windows 10 and 11 both call themselves 10.0, so the build decides: 19045 is 10, while 22000 is
  // already 11. The server flag selects other names, and an unknown version such as 11.0 falls
  // back to plain "Windows".
  const struct {
    int major, minor, build;
    bool server;
    const char* name;
  } cases[] = {{10, 0, 22631, false, "Windows 11"},
               {10, 0, 22000, false, "Windows 11"},
               {10, 0, 19045, false, "Windows 10"},
               {6, 1, 7601, false, "Windows 7"},
               {10, 0, 20348, true, "Windows Server 2022"},
               {10, 0, 17763, true, "Windows Server 2019"},
               {10, 0, 14393, true, "Windows Server 2016"},
               {6, 3, 9600, true, "Windows Server 2012 R2"},
               {11, 0, 1, false, "Windows"}};
  for (const auto& c : cases)
    EXPECT_EQ(WindowsName(c.major, c.minor, c.build, c.server), c.name) << c.name << c.build;
}

TEST(WindowsMachineFacts, DescriptionInTheSystemsTwoForms) {
  // The second argument is the service pack; 0 leaves it out of the text.
  EXPECT_EQ(WindowsDescription("Windows 11", 0, 10, 0, 22631, true),
            "Windows 11 (Version 10.0, Build 22631, 64-bit Edition)");
  EXPECT_EQ(WindowsDescription("Windows 7", 1, 6, 1, 7601, false),
            "Windows 7 Service Pack 1 (Version 6.1, Build 7601, 32-bit Edition)");
}

// Hyper-V runs Windows itself as its root partition when virtualisation-based security is
// on; only a guest partition is a virtual machine.
TEST(WindowsMachineFacts, EveryHypervisorCountsButHyperVsRootPartition) {
  EXPECT_TRUE(WithCpu({true, "Microsoft Hv", "", false}).IsVirtualPC());
  // Only the root flag differs from the line before, so it alone turns the answer.
  EXPECT_FALSE(WithCpu({true, "Microsoft Hv", "", true}).IsVirtualPC());
  EXPECT_TRUE(WithCpu({true, "VMwareVMware", "", false}).IsVMware());
  EXPECT_FALSE(WithCpu({true, "KVMKVMKVM", "", false}).IsVMware());
  EXPECT_TRUE(WithCpu({true, "KVMKVMKVM", "", false}).IsRunningInVM());
}

// These tests run under Wine, the compatibility layer that the facts are to find.
TEST(WindowsMachineFacts, WineIsFoundAsTheCompatibilityLayerItIs) {
  const WindowsMachineFacts facts;
  EXPECT_TRUE(facts.IsWine());
  EXPECT_TRUE(facts.IsRunningInVM());
  EXPECT_FALSE(facts.IsSafeMode());
  EXPECT_FALSE(facts.IsVirtualBox());
  // rfind from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(facts.GetOSDescription().rfind("Windows", 0), 0u) << facts.GetOSDescription();
  EXPECT_NE(facts.GetOSDescription().find(", 64-bit Edition)"), std::string::npos);
}

}  // namespace
}  // namespace korrimet
