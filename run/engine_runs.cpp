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

double Seconds(std::chrono::steady_clock::time_point from,
               std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return Seconds(start, std::chrono::steady_clock::now());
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
  const bool usable = Usable(outcome.found, tokens_);
  // Only a run that gave too little shows its last lines.
  if (!usable) outcome.lastLines = LastLines(run.output, kFailedRunOutputLines);
  return usable;
}

TExternProcThread::CpuMark TExternProcThread::MarkCpu() const {
  return {ReadCpuTimes(host_.system), std::chrono::steady_clock::now()};
}

TExternProcThread::CpuMark TExternProcThread::SpanStart() {
  return lastMark_ ? *lastMark_ : MarkCpu();
}

SpanLoad TExternProcThread::EndSpan(const CpuMark& start, std::optional<double> engineSeconds) {
  lastMark_ = MarkCpu();
  return LoadOver(start.times, lastMark_->times, Seconds(start.at, lastMark_->at), engineSeconds);
}

TExternProcThread::Measurement TExternProcThread::RunBuild(int b) {
  const RunSettings& s = result_.settings;
  Measurement m;
  m.usable =
      RunEngine(EngineCommand(s.engines[b - 1], s.commandLine), m.value, m.signature, m.outcome);
  return m;
}

TExternProcThread::Measurement TExternProcThread::Measure(int b) {
  const CpuMark before = SpanStart();
  Measurement m = RunBuild(b);
  const SpanLoad load = EndSpan(before, m.outcome.cpuSeconds);
  m.otherLoad = load.otherCpus;
  m.stealShare = load.stealShare;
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
  const CpuMark before = SpanStart();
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
  const SpanLoad load = EndSpan(before, cpuSeconds);
  for (Measurement& m : measured) {
    m.otherLoad = load.otherCpus;
    m.stealShare = load.stealShare;
  }
  return measured;
}

}  // namespace korrimet
