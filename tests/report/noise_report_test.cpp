// The noise facts read from small /proc and /sys trees, and the warning of each rule.
#include "report/noise_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

namespace korrimet {
namespace {

// The fixture folder stands in for the root of the file system, so paths under /proc and /sys are
// looked up inside it. The facts are those for CPUs 0 and 1.
NoiseFacts Read(const std::string& fixture) {
  return ReadNoiseFacts(SystemFiles(std::string(FIXTURES "/") + fixture), {0, 1});
}

// A run of one build whose runs took wall seconds each with the facts given.
RunResult RunOn(const std::string& start, const std::string& end, double otherLoad = 0,
                double steal = 0) {
  RunResult r;
  // Switched off so that the rule about turbo without a warm-up can apply; tests that want quiet
  // turn it on again.
  r.settings.warmup = false;
  r.noiseStart = Read(start);
  r.noiseEnd = Read(end);
  BuildResult build{{1, "/e/1"}, {}};
  for (int t = 1; t <= 4; ++t) build.runs.push_back({t, 1000, 2.0, {}, 1.9, otherLoad, steal});
  r.builds.push_back(build);
  return r;
}

// rfind() with position 0 can match only at the very start, so this tests for a prefix without
// searching the rest of the warning.
bool Warns(const NoiseSummary& s, const std::string& start) {
  for (const auto& w : s.warnings)
    if (w.rfind(start, 0) == 0) return true;
  return false;
}

TEST(NoiseFacts, ReadFromTheKernelsFiles) {
  const NoiseFacts facts = Read("noisy");
  EXPECT_EQ(facts.governors,
            (std::vector<std::pair<int, std::string>>{{0, "powersave"}, {1, "powersave"}}));
  EXPECT_EQ(facts.boost, true);  // intel_pstate's no_turbo is 0
  EXPECT_EQ(facts.smtActive, true);
  EXPECT_EQ(facts.loadAverage, 1.2);
  EXPECT_EQ(facts.throttleCount, 8);  // core and package counts of both CPUs
  EXPECT_EQ(facts.onBattery, true);
  // Swap in use is the total less the free amount. The kernel gives both in units of 1024 bytes,
  // so 97152 of them are 99483648 bytes.
  EXPECT_EQ(facts.swapUsedBytes, (2097152 - 2000000) * 1024LL);
  EXPECT_EQ(Read("quiet").boost, false);  // no_turbo 1 wins over cpufreq/boost

  const auto times = ReadCpuTimes(SystemFiles(FIXTURES "/noisy"));
  ASSERT_TRUE(times);
  // The kernel counts CPU time in clock ticks. Asking for the tick length keeps the expected
  // seconds right on a machine with another rate.
  const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  EXPECT_DOUBLE_EQ(times->busy, 160 * tick);
  // A missing steal figure becomes -1 and fails the check, where dereferencing an empty optional
  // would be undefined.
  EXPECT_DOUBLE_EQ(times->steal.value_or(-1), 30 * tick);
  EXPECT_DOUBLE_EQ(times->total, 1000 * tick);
}

TEST(NoiseFacts, NoneWhereTheMachineDoesNotSay) {
  const NoiseFacts facts = Read("no-such-tree");
  EXPECT_TRUE(facts.governors.empty());
  // The condition asks whether the optionals hold a value, not what it is: a boost known to be off
  // would fail here too. Unknown must stay distinct from false and from 0.
  EXPECT_FALSE(facts.boost || facts.smtActive || facts.loadAverage || facts.throttleCount ||
               facts.onBattery || facts.swapUsedBytes);
  EXPECT_FALSE(ReadCpuTimes(SystemFiles(FIXTURES "/no-such-tree")));
  const NoiseSummary s = SummarizeNoise(RunOn("no-such-tree", "no-such-tree"), {});
  EXPECT_FALSE(s.governor || s.throttleEvents);
  EXPECT_TRUE(s.warnings.empty());
}

TEST(NoiseReport, EachRuleWarnsWithItsRemedy) {
  const NoiseSummary s = SummarizeNoise(RunOn("noisy", "noisy-later", 0.42, 0.06), {});
  EXPECT_EQ(s.governor, "powersave");
  // Heat events are the growth between the two snapshots: the 8 counted at the start are not
  // blamed on the run.
  EXPECT_EQ(s.throttleEvents, 4);
  // The average is a sum of four doubles divided again, so it is compared with a small tolerance.
  // Steal goes from the fraction 0.06 to 6 percent.
  EXPECT_NEAR(*s.otherCpuLoad, 0.42, 1e-12);
  EXPECT_NEAR(*s.stealPct, 6.0, 1e-12);
  const char* expected[] = {
      "CPU frequency governor is 'powersave' on CPU 0-1: readings vary with load; set "
      "'performance' (cpupower frequency-set -g performance)",
      "turbo is on and the warm-up is off",
      "the load average was 1.20 when the run began",
      "the CPU was throttled for heat 4 times during the run",
      "the machine ran on battery",
      "swap use grew by 97 MiB during the run",
      "other processes used 0.42 CPUs on average during the engine runs",
      "the VM lost 6 % of its time to the hypervisor (steal)"};
  for (const char* warning : expected) EXPECT_TRUE(Warns(s, warning)) << warning;
  // Each expected text was found above, so an equal count means that no other rule has warned.
  EXPECT_EQ(s.warnings.size(), std::size(expected));
  EXPECT_TRUE(Warns(s,
                    "other processes used 0.42 CPUs on average during the engine runs: stop "
                    "them, or keep the engines to CPUs of their own (--cpu)"));
  // Engines already kept to CPUs are told only to stop the others.
  RunResult pinned = RunOn("noisy", "noisy-later", 0.42, 0.06);
  pinned.settings.cpus = {1};
  // Compared whole, not by prefix: the longer advice that goes on with \", or keep the engines\"
  // would pass a prefix check as well.
  const auto warnings = SummarizeNoise(pinned, {}).warnings;
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "other processes used 0.42 CPUs on average during the engine runs: stop "
                      "them"),
            warnings.end());
}

TEST(NoiseReport, AQuietMachineGivesNoWarning) {
  // Small amounts of other load and steal are passed, not zeros, so the test also shows that the
  // rules tolerate some of each.
  RunResult run = RunOn("quiet", "quiet", 0.05, 0.001);
  run.settings.warmup = true;
  EXPECT_TRUE(SummarizeNoise(run, {}).warnings.empty());
  // The rule needs builds running side by side on a machine with SMT, so both are set by hand on a
  // run that gave no warning before.
  run.settings.concurrent = true;
  run.noiseStart.smtActive = true;
  EXPECT_TRUE(Warns(SummarizeNoise(run, {}), "SMT is on and the builds run side by side"));
}

TEST(NoiseReport, OutliersAreNamedWithTheirTests) {
  RunResult run = RunOn("quiet", "quiet");
  // The median is 1000 and the median distance from it is 1. The 998 is just 2 away and passes,
  // while the 600 is 400 away.
  const std::int64_t values[] = {1000, 1001, 999, 1000, 1002, 998, 1000, 600};
  run.builds[0].runs.clear();
  for (int t = 1; t <= 8; ++t)
    run.builds[0].runs.push_back({t, values[t - 1], 1.0, {}, 0, std::nullopt, std::nullopt});
  // The result holds test numbers counted from 1, not indexes: the 600 is values[7] and is named
  // as test 8.
  EXPECT_EQ(OutlierTests(run.builds[0]), (std::vector<int>{8}));
  EXPECT_TRUE(Warns(SummarizeNoise(run, {}), "build 1: test 8 is an outlier (modified Z-score"));
}

// An engine that prints per-position figures under the performance token is read at its
// first position: each build that did so is warned of once, by the most lines of any run.
TEST(NoiseReport, ATokenOnSeveralLinesIsWarnedOfOncePerBuild) {
  RunResult run = RunOn("quiet", "quiet");
  run.builds.push_back({{2, "/e/2"}, run.builds[0].runs});
  run.builds.push_back({{3, "/e/3"}, run.builds[0].runs});
  // One row for each build and one column for each run. Build 2 must be reported with 3, its
  // largest count, although one run had 2; build 1 with one line a run is in order.
  const int lines[3][4] = {{1, 1, 1, 1}, {3, 2, 3, 3}, {0, 0, 0, 0}};
  for (int b = 0; b < 3; ++b)
    for (int t = 0; t < 4; ++t) run.builds[b].runs[t].perfTokenLines = lines[b][t];
  // Build 3 has the token in its last run only, so a look at the first run would miss it.
  run.builds[2].runs[3].perfTokenLines = 5;
  const std::string second =
      "build 2 printed \"Nodes/second    :\" 3 times in one run: the reading is the first of "
      "them; choose a token that appears once";
  // Builds are asked for by number, from 1. Both a build without repeats and a number that is not
  // in the run give an empty text.
  EXPECT_EQ(RepeatedTokenWarning(run, 2), second);
  EXPECT_EQ(RepeatedTokenWarning(run, 1), "");
  EXPECT_EQ(RepeatedTokenWarning(run, 4), "");
  const std::vector<std::string> warnings = SummarizeNoise(run, {}).warnings;
  // Build 1 adds nothing, and the two warnings come in the order of the builds.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], second);
  EXPECT_EQ(warnings[1].rfind("build 3 printed \"Nodes/second    :\" 5 times in one run", 0), 0u);
}

}  // namespace
}  // namespace korrimet
