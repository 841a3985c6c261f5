// The rest of the machine's load over the span between two readings of its CPU times.
#include "run/machine_load.h"

#include <gtest/gtest.h>

namespace korrimet {
namespace {

CpuTimes Times(double busy, double total, std::optional<double> steal, std::optional<double> own) {
  return {busy, steal, total, own};
}

TEST(MachineLoad, TheEnginesAndTheToolsOwnTimeAreNotOtherLoad) {
  const struct {
    const char* name;
    CpuTimes before, after;
    double seconds;
    std::optional<double> engineSeconds;
    std::optional<double> other, steal;
  } cases[] = {
      // 4 s busy in 2 s: 1.5 s the engine's, 0.5 s the tool's, 2 s of others: 1 CPU.
      {"own time taken out", Times(10, 100, 1, 0.2), Times(14, 108, 1.4, 0.7), 2, 1.5, 1.0, 0.05},
      {"own time unknown", Times(10, 100, 1, std::nullopt), Times(14, 108, 1.4, 0.7), 2, 1.5, 1.25,
       0.05},
      // The kernel's ticks can leave less busy time than the engine used.
      {"below zero", Times(10, 100, std::nullopt, 0), Times(10, 104, std::nullopt, 0), 2, 1.0, -0.5,
       std::nullopt},
      {"no engine time", Times(10, 100, 1, 0), Times(14, 108, 1.4, 0), 2, std::nullopt,
       std::nullopt, 0.05},
      {"no span", Times(10, 100, 1, 0), Times(14, 108, 1.4, 0), 0, 1.5, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const SpanLoad load = LoadOver(c.before, c.after, c.seconds, c.engineSeconds);
    ASSERT_EQ(load.otherCpus.has_value(), c.other.has_value()) << c.name;
    if (c.other) {
      EXPECT_NEAR(*load.otherCpus, *c.other, 1e-12) << c.name;
    }
    ASSERT_EQ(load.stealShare.has_value(), c.steal.has_value()) << c.name;
    if (c.steal) {
      EXPECT_NEAR(*load.stealShare, *c.steal, 1e-12) << c.name;
    }
  }
  const SpanLoad none = LoadOver(std::nullopt, Times(1, 2, 0, 0), 1, 1.0);
  EXPECT_FALSE(none.otherCpus || none.stealShare);
}

}  // namespace
}  // namespace korrimet
