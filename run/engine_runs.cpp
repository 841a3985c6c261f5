// The worker's engine runs: one at a time, or a whole round side by side, each with what
// the rest of the machine did meanwhile.
#include <chrono>
#include <future>

#include "run/cpu_set.h"
#include "run/engine_command.h"
#include "run/extern_proc_thread.h"
#include "run/round_places.h"
#include "run/run_error.h"

namespace korrimet {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The other load of the machine over an interval of wall seconds in which the engines used
// cpuSeconds, and the share the hypervisor took. The kernel counts busy time in ticks of
// 10 ms, so a short run's load can come out below 0 as well as above the truth; it is not
// clamped, so that a mean over many runs is right.
void Load(const std::optional<CpuTimes>& before, const std::optional<CpuTimes>& after, double wall,
          std::optional<double> cpuSeconds, std::optional<double>& otherLoad,
          std::optional<double>& stealShare) {
  if (!before || !after || wall <= 0) return;
  if (cpuSeconds) otherLoad = (after->busy - before->busy - *cpuSeconds) / wall;
  const double total = after->total - before->total;
  if (total > 0 && before->steal && after->steal)
    stealShare = (*after->steal - *before->steal) / total;
}

}  // namespace

bool TExternProcThread::RunEngine(const std::string& engineCommand, std::int64_t& perfValue,
                                  std::int64_t& sigValue, EngineOutcome& outcome) {
  const auto start = std::chrono::steady_clock::now();
  const CommandResult run = GetCommandOutput(engineCommand, CurrentDirectory(), &running_);
  outcome.wallSeconds = SecondsSince(start);
  outcome.cpuSeconds = run.cpuSeconds;
  outcome.end = run.end;
  if (killed_ || (StopRequested() && !keepRunning_)) return false;
  outcome.found = ScanOutput(run.output, tokens_, perfValue, sigValue);
  outcome.lastLines = LastLines(run.output, kFailedRunOutputLines);
  return Usable(outcome.found, tokens_);
}

TExternProcThread::Measurement TExternProcThread::RunBuild(int b) {
  const RunSettings& s = result_.settings;
  Measurement m;
  m.usable =
      RunEngine(EngineCommand(s.engines[b - 1], s.commandLine), m.value, m.signature, m.outcome);
  return m;
}

TExternProcThread::Measurement TExternProcThread::Measure(int b) {
  const auto before = ReadCpuTimes(host_.system);
  Measurement m = RunBuild(b);
  Load(before, ReadCpuTimes(host_.system), m.outcome.wallSeconds, m.outcome.cpuSeconds, m.otherLoad,
       m.stealShare);
  const std::vector<int>& cpus = result_.settings.cpus;
  if (cpus.size() == 1) m.cpu = cpus.front();
  return m;
}

std::vector<TExternProcThread::Measurement> TExternProcThread::MeasureRound(int round) {
  const RunSettings& s = result_.settings;
  const std::vector<int> cpus = s.cpus.empty() ? AllowedCpus() : s.cpus;
  if (static_cast<int>(cpus.size()) < Builds())
    throw RunError("Side by side, " + std::to_string(Builds()) + " builds need as many CPUs, not " +
                   std::to_string(cpus.size()));
  const auto before = ReadCpuTimes(host_.system);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::future<Measurement>> runs;
  for (int b = 1; b <= Builds(); ++b) {
    const int cpu = cpus[static_cast<std::size_t>(PlaceOf(s, b, round) - 1)];
    runs.push_back(std::async(std::launch::async, [this, cpu, b] {
      PinThread({cpu});
      Measurement m = RunBuild(b);
      m.cpu = cpu;
      return m;
    }));
  }
  std::vector<Measurement> measured;
  for (auto& run : runs) measured.push_back(run.get());  // an error in a run is raised here
  std::optional<double> cpuSeconds = 0.0;
  for (const Measurement& m : measured)
    cpuSeconds = cpuSeconds && m.outcome.cpuSeconds
                     ? std::optional(*cpuSeconds + *m.outcome.cpuSeconds)
                     : std::nullopt;
  std::optional<double> otherLoad, stealShare;
  Load(before, ReadCpuTimes(host_.system), SecondsSince(start), cpuSeconds, otherLoad, stealShare);
  for (Measurement& m : measured) {
    m.otherLoad = otherLoad;
    m.stealShare = stealShare;
  }
  return measured;
}

}  // namespace korrimet
