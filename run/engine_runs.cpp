// The worker's engine runs: one at a time, or a whole round side by side, and the spans over
// which they get what the rest of the machine did meanwhile.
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

}  // namespace

bool TExternProcThread::RunEngine(const std::string& engineCommand, std::int64_t& perfValue,
                                  std::int64_t& sigValue, EngineOutcome& outcome) {
  const auto start = std::chrono::steady_clock::now();
  // No folder of its own: the shell starts in the tool's, with no change of folder to pay.
  const CommandResult run = GetCommandOutput(engineCommand, "", &running_);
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

void TExternProcThread::EndLoadSpan() {
  SpanLoad load;
  const std::vector<LoadSpan::Run> runs = loadSpan_.End(load);
  for (const LoadSpan::Run& r : runs) {
    EngineRun& run = result_.builds[static_cast<std::size_t>(r.build - 1)].runs[r.index];
    run.otherLoad = load.otherCpus;
    run.stealShare = load.stealShare;
  }
  if (!runs.empty() && host_.recorder) host_.recorder->LoadMeasured(runs, load);
}

TExternProcThread::Measurement TExternProcThread::RunBuild(int b) {
  const RunSettings& s = result_.settings;
  Measurement m;
  m.usable =
      RunEngine(EngineCommand(s.engines[b - 1], s.commandLine), m.value, m.signature, m.outcome);
  return m;
}

TExternProcThread::Measurement TExternProcThread::Measure(int b) {
  if (loadSpan_.Due()) EndLoadSpan();
  Measurement m = RunBuild(b);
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
  if (loadSpan_.Due()) EndLoadSpan();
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
  return measured;
}

}  // namespace korrimet
