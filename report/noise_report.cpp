/*
 * Turns the machine facts taken at a run's start and end, and the readings of its engine runs,
 * into a summary and a list of warnings. SummarizeNoise fills in the summary's facts first,
 * because MachineWarnings reads them back, then appends the warnings in a fixed order: the
 * machine's, those about resumed parts, then each build's. BuildWarnings can also be called by
 * itself, and its result must stay in step with what SummarizeNoise appends, since footnote
 * numbers are derived from it. A missing fact stays empty and raises no warning.
 */
#include "report/noise_report.h"

#include <algorithm>
#include <map>

#include "report/resumed_run.h"
#include "run/cpu_set.h"
#include "stats/outliers.h"
#include "text/number_format.h"

namespace korrimet {
namespace {

// Below these a machine is as quiet as one can ask of it.
constexpr double kOtherLoadCpus = 0.10;
constexpr double kStealPct = 1.0;
constexpr double kLoadAverage = 0.5;
// 64 MiB, or 67108864 bytes. The rules compare with >=, so growth of exactly this much already
// warns.
constexpr std::int64_t kSwapGrowthBytes = 64 << 20;

// Turns the pairs of CPU and governor around. The map sorts by governor name, so the summary and
// the warnings list governors in a stable order.
std::map<std::string, std::vector<int>> CpusByGovernor(const NoiseFacts& facts) {
  std::map<std::string, std::vector<int>> byGovernor;
  for (const auto& [cpu, governor] : facts.governors) byGovernor[governor].push_back(cpu);
  return byGovernor;
}

// One governor on all CPUs gives its bare name; a mix names each with its CPUs, such as "ondemand
// (2), powersave (0-1)". Without governor facts there is no text at all.
std::optional<std::string> Governor(const NoiseFacts& facts) {
  const auto byGovernor = CpusByGovernor(facts);
  if (byGovernor.empty()) return std::nullopt;
  if (byGovernor.size() == 1) return byGovernor.begin()->first;
  std::string text;
  for (const auto& [governor, cpus] : byGovernor)
    text += (text.empty() ? "" : ", ") + governor + " (" + FormatCpuList(cpus) + ")";
  return text;
}

// The wall-time weighted mean of a per-run fact, over the runs that have it.
std::optional<double> RunMean(const RunResult& result, std::optional<double> EngineRun::*fact) {
  // Weighting by time keeps short runs from counting as much as long ones: 0.2 over 10 s and 0.5
  // over 30 s give (2 + 15) / 40 = 0.425, not 0.35.
  double sum = 0, weight = 0;
  for (const BuildResult& build : result.builds)
    for (const EngineRun& run : build.runs)
      if (run.*fact) {
        sum += *(run.*fact) * run.wallSeconds;
        weight += run.wallSeconds;
      }
  // Either no run had the fact or those that did took no time; dividing would then be by zero.
  if (weight <= 0) return std::nullopt;
  return sum / weight;
}

std::string Join(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

// SummarizeNoise passes s.warnings as warnings, so the list inside s grows while s is read here:
// use the facts of s, not its list. Governors other than performance are reported first, then the
// rules in the order of their table.
void MachineWarnings(const RunResult& result, const NoiseSummary& s, const FormatSettings& format,
                     std::vector<std::string>& warnings) {
  const auto fixed = [&](double value, int decimals) {
    return FormatDecimal(value, decimals, format);
  };
  for (const auto& [governor, cpus] : CpusByGovernor(result.noiseStart))
    if (governor != "performance")
      warnings.push_back("CPU frequency governor is '" + governor + "' on CPU " +
                         FormatCpuList(cpus) +
                         ": readings vary with load; set 'performance' (cpupower "
                         "frequency-set -g performance)");
  const auto swapStart = result.noiseStart.swapUsedBytes;
  // With either reading missing the growth counts as 0, and swap that shrank gives a negative
  // number; neither reaches the limit. The warning shifts bytes down to whole MiB, so 100.9 MiB
  // reads as 100.
  const std::int64_t swapGrowth = swapStart && s.swapUsedBytes ? *s.swapUsedBytes - *swapStart : 0;
  // Each rule: whether it applies, and its warning.
  const std::pair<bool, std::string> rules[] = {
      {s.boost.value_or(false) && !result.settings.warmup,
       "turbo is on and the warm-up is off: the first readings run faster than the rest; keep "
       "the warm-up or turn turbo off"},
      {s.smtActive.value_or(false) && result.settings.concurrent,
       "SMT is on and the builds run side by side: two of them may share a core; give them CPUs "
       "on different cores (--cpu)"},
      {s.loadAverage.value_or(0) >= kLoadAverage,
       "the load average was " + fixed(s.loadAverage.value_or(0), 2) +
           " when the run began: other work competed with the engines; start on an idle "
           "machine"},
      {s.throttleEvents.value_or(0) > 0,
       "the CPU was throttled for heat " +
           fixed(static_cast<double>(s.throttleEvents.value_or(0)), 0) +
           " times during the run: readings fell; cool the machine or pause between runs"},
      {result.noiseStart.onBattery.value_or(false) || s.onBattery.value_or(false),
       "the machine ran on battery: power saving may slow the CPU; plug it in"},
      {swapGrowth >= kSwapGrowthBytes, "swap use grew by " +
                                           fixed(static_cast<double>(swapGrowth >> 20), 0) +
                                           " MiB during the run: memory was short; close other "
                                           "programs"},
      {s.otherCpuLoad.value_or(0) >= kOtherLoadCpus,
       // With --cpu the engines already have CPUs of their own: the rest is to stop them.
       "other processes used " + fixed(s.otherCpuLoad.value_or(0), 2) +
           " CPUs on average during the engine runs: stop them" +
           (result.settings.cpus.empty() ? ", or keep the engines to CPUs of their own (--cpu)"
                                         : "")},
      {s.stealPct.value_or(0) >= kStealPct,
       "the VM lost " + fixed(s.stealPct.value_or(0), 0) +
           " % of its time to the hypervisor (steal): readings follow the host's load; use a "
           "dedicated machine"},
  };
  // The table builds each text whether or not its rule applies. That is why the texts use
  // value_or(0): dereferencing a missing fact there would be undefined even for a rule that stays
  // silent.
  for (const auto& [applies, warning] : rules)
    if (applies) warnings.push_back(warning);
}

// The highest count in a single run decides, not the sum: runs with 1, 3 and 2 token lines give "3
// times in one run". Below two lines the result is empty, which BuildWarnings takes as no warning.
std::string TokenWarning(const std::string& token, const BuildResult& build) {
  int most = 0;
  for (const EngineRun& run : build.runs) most = std::max(most, run.perfTokenLines);
  if (most < 2) return "";
  return "build " + std::to_string(build.row.no) + " printed \"" + token + "\" " +
         std::to_string(most) +
         " times in one run: the reading is the first of them; choose a token that appears "
         "once";
}

}  // namespace

// Looks the build up by its number, not its position in the list; a number without a build gives
// an empty text.
std::string RepeatedTokenWarning(const RunResult& result, int no) {
  for (const BuildResult& build : result.builds)
    if (build.row.no == no) return TokenWarning(result.settings.perfToken, build);
  return "";
}

// Gives at most two warnings: the repeated token, then a single one naming all the outlier tests.
// VerdictMarkdown numbers its footnotes by the size of this list, so the same build must give the
// same count at each call.
std::vector<std::string> BuildWarnings(const RunResult& result, const BuildResult& build) {
  std::vector<std::string> warnings;
  if (std::string token = TokenWarning(result.settings.perfToken, build); !token.empty())
    warnings.push_back(std::move(token));
  const std::vector<int> tests = OutlierTests(build);
  if (!tests.empty())
    warnings.push_back("build " + std::to_string(build.row.no) +
                       (tests.size() == 1 ? ": test " : ": tests ") + Join(tests) +
                       (tests.size() == 1 ? " is an outlier" : " are outliers") +
                       " (modified Z-score beyond 3.5): something else ran then, or the "
                       "engine misbehaved");
  return warnings;
}

std::vector<int> OutlierTests(const BuildResult& build) {
  std::vector<std::int64_t> readings;
  for (const EngineRun& run : build.runs) readings.push_back(run.value);
  // The flags are in the order of build.runs, so index i leads from a flag back to its run, whose
  // own test number is reported instead of the index.
  const std::vector<bool> flags = FlagOutliers(readings);
  std::vector<int> tests;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) tests.push_back(build.runs[i].test);
  return tests;
}

NoiseSummary SummarizeNoise(const RunResult& result, const FormatSettings& format) {
  const NoiseFacts& start = result.noiseStart;
  const NoiseFacts& end = result.noiseEnd;
  NoiseSummary s;
  s.governor = Governor(start);
  s.boost = start.boost;
  s.smtActive = start.smtActive;
  s.loadAverage = start.loadAverage;
  // The counters are subtracted to leave the events of this run: 120 at the start and 125 at the
  // end make 5. With either one missing the field stays empty.
  if (start.throttleCount && end.throttleCount)
    s.throttleEvents = *end.throttleCount - *start.throttleCount;
  // The summary holds the state at the end, while MachineWarnings also looks at the start, so the
  // battery warning can appear although this is false.
  s.onBattery = end.onBattery;
  s.swapUsedBytes = end.swapUsedBytes;
  // A mean below zero is raised to 0, so no negative load is shown.
  if (const auto load = RunMean(result, &EngineRun::otherLoad))
    s.otherCpuLoad = std::max(0.0, *load);
  // The share is a fraction: 0.015 becomes 1.5, which is past kStealPct.
  if (const auto steal = RunMean(result, &EngineRun::stealShare)) s.stealPct = *steal * 100;
  MachineWarnings(result, s, format, s.warnings);
  // These must come before the builds' warnings: VerdictMarkdown treats everything ahead of those
  // as the machine's footnotes.
  for (const std::string& warning : ResumeWarnings(result)) s.warnings.push_back(warning);
  for (const BuildResult& build : result.builds) {
    const std::vector<std::string> warnings = BuildWarnings(result, build);
    s.warnings.insert(s.warnings.end(), warnings.begin(), warnings.end());
  }
  return s;
}

}  // namespace korrimet
