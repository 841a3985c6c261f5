#include "run/extern_proc_thread.h"

#include <chrono>

#include "run/engine_command.h"

namespace korrimet {
namespace {

// A build whose runs add up to no more than this over the first tests ran too short for a
// sound verdict. The sum is taken whole, not per test, so after test 2 it asks for runs of
// 7.5 seconds on average, and a later test can no longer lower it.
constexpr Extended kRunLengthSumSeconds = 15.0L;

// The time label before the tests begin.
constexpr const char* kNoTime = "0.0 secs";

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TExternProcThread::TExternProcThread(RunHost host, RunSettings settings)
    : host_(std::move(host)),
      tokens_{settings.perfToken, settings.sigToken, settings.verify},
      stopwatch_(false, host_.format, host_.clock),
      readings_(static_cast<int>(settings.engines.size()), settings.tests, settings.verify) {
  result_.settings = std::move(settings);
}

TExternProcThread::~TExternProcThread() {
  if (thread_.joinable()) {
    RequestStop();
    thread_.join();
  }
}

void TExternProcThread::Start() {
  thread_ = std::thread([this] { Body(); });
}

void TExternProcThread::RequestStop(bool keepRunning) {
  keepRunning_ = keepRunning;
  stop_->Request();
}

void TExternProcThread::KillEngine() {
  killed_ = true;
  stop_->Request();
  running_.Kill();
}

void TExternProcThread::Wait() {
  if (thread_.joinable()) thread_.join();
}

void TExternProcThread::Body() {
  try {
    Report(Progress(0, 0));
    StartExternalProcess();
  } catch (const std::exception& e) {
    result_.message = e.what();
    EndEarly(RunEnding::kError);
  } catch (...) {
    result_.message = "Unknown error";
    EndEarly(RunEnding::kError);
  }
  finished_ = true;
  host_.handOff.Queue([this] { host_.view.RunEnded(result_); });
}

void TExternProcThread::EndEarly(RunEnding ending) {
  stopwatch_.Stop();
  result_.testSeconds = static_cast<double>(stopwatch_.ElapsedMilliseconds()) / 1000;
  result_.ending = ending;
}

bool TExternProcThread::RunEngine(const std::string& engineCommand, std::int64_t& perfValue,
                                  std::int64_t& sigValue, EngineOutcome& outcome) {
  const auto start = std::chrono::steady_clock::now();
  const CommandResult run = GetCommandOutput(engineCommand, CurrentDirectory(), &running_);
  outcome.wallSeconds = SecondsSince(start);
  outcome.end = run.end;
  if (killed_ || (StopRequested() && !keepRunning_)) return false;
  outcome.found = ScanOutput(run.output, tokens_, perfValue, sigValue);
  return Usable(outcome.found, tokens_);
}

void TExternProcThread::StartExternalProcess() {
  const RunSettings& settings = result_.settings;
  const int builds = static_cast<int>(settings.engines.size());
  if (settings.warmup) WarmupCPU();

  std::vector<BuildStats> stats(builds);
  stopwatch_.Start();
  testsBegun_ = true;
  for (int t = 1; t <= settings.tests; ++t) {
    if (StopRequested()) return EndEarly(RunEnding::kStopped);
    for (int b = 1; b <= builds; ++b) {
      if (StopRequested()) return EndEarly(RunEnding::kStopped);
      std::int64_t x = 0;
      // A run whose output lacks the signature token has none, whatever the run before had.
      std::int64_t sigValue = 0;
      EngineOutcome outcome;
      if (!RunEngine(EngineCommand(settings.engines[b - 1], settings.commandLine), x, sigValue,
                     outcome)) {
        if (StopRequested()) return EndEarly(RunEnding::kStopped);
        result_.message = FailedRunMessage(b, t, outcome, tokens_);
        host_.handOff.Synchronize(
            [&view = host_.view, text = result_.message] { view.ShowMessage(text); }, stop_);
        return EndEarly(RunEnding::kFailedRun);
      }
      Record(stats[b - 1], b, t, x, sigValue, outcome);
      if (!PerRunDisplay(b, t)) return EndEarly(RunEnding::kStopped);
    }
    const RunProgress done = Progress(builds, t);
    if (!host_.handOff.Synchronize([&view = host_.view, done] { view.Progress(done); }, stop_))
      return EndEarly(RunEnding::kStopped);
  }
  stopwatch_.Stop();
  result_.testSeconds = static_cast<double>(stopwatch_.ElapsedMilliseconds()) / 1000;

  if (builds > 2 && settings.tests > 2) {
    result_.omnibusF = readings_.OmnibusF();
    if (!(result_.omnibusF >= 0) &&
        !host_.handOff.Synchronize([&view = host_.view] { view.ShowMessage(kNegativeFMessage); },
                                   stop_))
      return EndEarly(RunEnding::kStopped);
  }
  result_.ending = RunEnding::kComplete;
  const RunProgress done = Progress(builds, settings.tests);
  host_.handOff.Queue([this, done] {
    host_.view.Progress(done);
    host_.view.TestsComplete(result_);
  });
}

void TExternProcThread::Record(BuildStats& s, int b, int t, std::int64_t x, std::int64_t sigValue,
                               const EngineOutcome& outcome) {
  readings_.Add(s, b, t, x, sigValue);
  if (t == 1) result_.builds.push_back({{b, result_.settings.engines[b - 1]}, {}});
  BuildResult& build = result_.builds[b - 1];
  build.runs.push_back({t, x, outcome.wallSeconds, outcome.end});
  build.row.average = static_cast<double>(static_cast<Extended>(s.sumPerf) / t);
  build.row.best = s.best;
  build.row.worst = s.worst;
  build.row.stdDev = static_cast<double>(s.stdDev);
  build.row.avgTimePerRun = static_cast<double>(s.sumTimePerRun / t);
  build.row.failedSig = tokens_.verify && s.failedSig;
  build.row.signature = sigValue;
  if (t > 1) result_.runLengthOK = result_.runLengthOK && s.sumTimePerRun > kRunLengthSumSeconds;
}

bool TExternProcThread::PerRunDisplay(int b, int t) {
  const RunProgress progress = Progress(b, t - 1);
  return host_.handOff.Synchronize(
      [this, progress, b, t] {
        host_.view.Progress(progress);
        host_.view.BuildMeasured(result_, b, t);
      },
      stop_);
}

RunProgress TExternProcThread::Progress(int build, int testsDone) {
  int runs = 0;
  for (const BuildResult& b : result_.builds) runs += static_cast<int>(b.runs.size());
  return {RunPhase::kTests,
          build,
          static_cast<int>(result_.settings.engines.size()),
          runs,
          testsDone,
          result_.settings.tests,
          testsBegun_ ? stopwatch_.Elapsed() + " secs" : kNoTime};
}

void TExternProcThread::Report(const RunProgress& progress) {
  host_.handOff.Queue([&view = host_.view, progress] { view.Progress(progress); });
}

}  // namespace korrimet
