/*
 * Carries one test run to its ending on a worker thread of its own. Body prepares the run and
 * turns exceptions into an error ending; the test loop takes measurements, and Take moves each
 * usable one into the statistics and result_, then to the recorder, then to the view. Once
 * started, the worker alone writes result_; the view reads it while Synchronize holds the worker
 * still, or after the last write. Continue and Identified write it too, so they must come before
 * Start. Finish completes result_ before RunEnded is queued.
 */
#include "run/extern_proc_thread.h"

#include <chrono>

#include "run/compared_pairs.h"
#include "run/cpu_set.h"
#include "run/engine_command.h"
#include "run/round_places.h"
#include "run/run_error.h"

namespace korrimet {
namespace {

// A build whose runs add up to no more than this over the first tests ran too short for a
// sound verdict. The sum is taken whole, not per test, so after test 2 it asks for runs of
// 7.5 seconds on average, and a later test can no longer lower it.
constexpr Extended kRunLengthSumSeconds = 15.0L;

// The time label before the tests begin.
constexpr const char* kNoTime = "0.0 secs";

}  // namespace

TExternProcThread::TExternProcThread(RunHost host, RunSettings settings)
    : host_(std::move(host)),
      tokens_{settings.perfToken, settings.sigToken, settings.verify},
      stopwatch_(false, host_.format, host_.clock),
      readings_(static_cast<int>(settings.engines.size()), settings.tests, settings.verify),
      loadSpan_(host_.system) {
  // Moved only now, because the initialisers above still read settings.
  result_.settings = std::move(settings);
  if (host_.recorder)
    running_.OnStart([recorder = host_.recorder](std::int64_t id) { recorder->EngineStarted(id); });
}

TExternProcThread::~TExternProcThread() {
  if (thread_.joinable()) {
    // Destroying a joinable std::thread would terminate the program. The running engine is not
    // killed, so this can last as long as its current run.
    RequestStop();
    thread_.join();
  }
}

void TExternProcThread::Continue(const RunResult& earlier) {
  earlier_ = earlier.builds;
  earlierRounds_ = earlier.rounds;
  earlierSeconds_ = earlier.testSeconds;
  result_.started = earlier.started;
  result_.parts = earlier.parts;
}

void TExternProcThread::Identified(std::vector<std::optional<FileIdentity>> identities) {
  result_.identities = std::move(identities);
}

void TExternProcThread::Start() {
  thread_ = std::thread([this] { Body(); });
}

void TExternProcThread::RequestStop(bool keepRunning) {
  // Set before the request, so that a worker that sees the stop also sees whether the running
  // engine's reading counts.
  keepRunning_ = keepRunning;
  stop_->Request();
}

void TExternProcThread::KillEngine() {
  // Set before the kill: RunEngine checks it when the command returns and drops the cut-off
  // output, even after RequestStop(true).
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
    if (result_.started == 0) result_.started = UtcNow();
    if (result_.identities.size() != result_.settings.engines.size()) {
      result_.identities.clear();
      for (const std::string& engine : result_.settings.engines)
        result_.identities.push_back(IdentifyFile(engine));
    }
    result_.noiseStart = ReadNoiseFacts(host_.system, result_.settings.cpus);
    if (const std::string problem = CommandLineProblem(result_.settings.commandLine);
        !problem.empty())
      throw RunError(problem);
    const std::vector<int>& cpus = result_.settings.cpus;
    // Side by side, each engine gets a CPU of its own instead (see MeasureRound).
    if (!cpus.empty() && !result_.settings.concurrent && !PinThread(cpus))
      throw RunError("The engines cannot be kept to CPU " + FormatCpuList(cpus));
    StartExternalProcess();
  } catch (const std::exception& e) {
    result_.message = e.what();
    EndEarly(RunEnding::kError);
  } catch (...) {
    result_.message = "Unknown error";
    EndEarly(RunEnding::kError);
  }
  finished_ = true;
  // The call reads result_ through this, so the object must outlive it. Finished() is already true
  // when the view gets it.
  host_.handOff.Queue([this] { host_.view.RunEnded(result_); });
}

void TExternProcThread::EndEarly(RunEnding ending) {
  stopwatch_.Stop();
  Finish(ending);
}

void TExternProcThread::Finish(RunEnding ending) {
  // A run that ended in the warm-up has no tests to time.
  result_.testSeconds =
      earlierSeconds_ +
      (testsBegun_ ? static_cast<double>(stopwatch_.ElapsedMilliseconds()) / 1000 : 0);
  // The last runs have no next run to end their span, so it ends here.
  EndLoadSpan();
  result_.noiseEnd = ReadNoiseFacts(host_.system, result_.settings.cpus);
  result_.ending = ending;
}

void TExternProcThread::StartExternalProcess() {
  const RunSettings& settings = result_.settings;
  if (settings.warmup && !WarmupCPU()) return;

  std::vector<BuildStats> stats(Builds());
  stopwatch_.Start();
  testsBegun_ = true;
  loadSpan_.Begin();
  // After 3 earlier rounds the loop starts at test 4; for a fresh run Replay returns 0 and it
  // starts at test 1.
  for (int t = Replay(stats) + 1; t <= settings.tests; ++t) {
    if (StopRequested()) return EndEarly(RunEnding::kStopped);
    if (settings.concurrent) {
      const std::vector<Measurement> round = MeasureRound(t);
      for (int b = 1; b <= Builds(); ++b)
        if (!Take(stats, b, t, round[b - 1])) return;
    } else {
      for (const int b : RoundOrder(settings, t)) {
        if (StopRequested()) return EndEarly(RunEnding::kStopped);
        if (!Take(stats, b, t, Measure(b))) return;
      }
    }
    // Counts a round only once all its builds are in: a stop during round 4 leaves 3 here, though
    // some builds may hold a fourth run. PrecisionReached reads this count, so it is set first.
    result_.rounds = t;
    const RunProgress done = Progress(0, t);
    if (!host_.handOff.Synchronize([&view = host_.view, done] { view.Progress(done); }, stop_))
      return EndEarly(RunEnding::kStopped);
    if (PrecisionReached()) {
      result_.stoppedAtPrecision = t < settings.tests;
      break;
    }
    if (settings.untilClear && t >= kVerdictMinRounds &&
        AllClear(result_, settings.confidence, settings.allPairs)) {
      result_.stoppedClear = t < settings.tests;
      break;
    }
  }
  stopwatch_.Stop();

  const int tests = result_.TestsPerBuild();
  if (HasOmnibusF(Builds(), tests)) {
    result_.omnibusF = readings_.OmnibusF(tests);
    // Negated rather than written as < 0, so that a NaN brings up the message too.
    if (!(result_.omnibusF >= 0) &&
        !host_.handOff.Synchronize(
            [&view = host_.view] { view.ShowMessage(kNegativeFMessage, ""); }, stop_))
      return EndEarly(RunEnding::kStopped);
  }
  Finish(RunEnding::kComplete);
  const RunProgress done = Progress(0, result_.rounds);
  host_.handOff.Queue([this, done] {
    host_.view.Progress(done);
    host_.view.TestsComplete(result_);
  });
}

// A usable measurement enters the result before the recorder and the view get it, so a stop that
// refuses the display still leaves the reading in place.
bool TExternProcThread::Take(std::vector<BuildStats>& stats, int b, int t, const Measurement& m) {
  if (!m.usable) {
    Fail(b, t, m);
    return false;
  }
  Record(stats[b - 1], b, t, m);
  if (!Recorded(b)) return false;
  if (PerRunDisplay(b, t)) return true;
  EndEarly(RunEnding::kStopped);
  return false;
}

void TExternProcThread::Fail(int b, int t, const Measurement& m) {
  // RunEngine also returns false for a run dropped by a stop or kill; without this check first,
  // that would be reported as a failed run.
  if (StopRequested()) return EndEarly(RunEnding::kStopped);
  result_.message = FailedRunMessage(b, t, m.outcome, tokens_);
  result_.failedOutput = m.outcome.lastLines;
  host_.handOff.Synchronize([&view = host_.view, text = result_.message,
                             details = result_.failedOutput] { view.ShowMessage(text, details); },
                            stop_);
  EndEarly(RunEnding::kFailedRun);
}

void TExternProcThread::Record(BuildStats& s, int b, int t, const Measurement& m) {
  // The load comes once the run's load span has ended.
  Keep(s, b,
       {t, m.value, m.outcome.wallSeconds, m.outcome.end, m.outcome.cpuSeconds, std::nullopt,
        std::nullopt, m.signature, PlaceOf(result_.settings, b, t), m.cpu,
        m.outcome.found.performanceLines});
  // Needs the run already kept, as it takes the index of the latest one. An index stays valid when
  // the vector grows, where a pointer might not.
  loadSpan_.Add({b, result_.builds[b - 1].runs.size() - 1}, m.outcome.cpuSeconds);
}

// Goes through Keep and not Record, so replayed runs rebuild the statistics without entering the
// load span. Each earlier build must hold at least earlierRounds_ runs; those beyond are left out.
int TExternProcThread::Replay(std::vector<BuildStats>& stats) {
  for (int t = 1; t <= earlierRounds_; ++t)
    for (const BuildResult& build : earlier_)
      Keep(stats[build.row.no - 1], build.row.no, build.runs[t - 1]);
  result_.rounds = earlierRounds_;
  return earlierRounds_;
}

bool TExternProcThread::Recorded(int b) {
  if (!host_.recorder || host_.recorder->EngineMeasured(b, result_.builds[b - 1].runs.back()))
    return true;
  EndEarly(RunEnding::kStopped);
  return false;
}

void TExternProcThread::Keep(BuildStats& s, int b, const EngineRun& run) {
  const int t = run.test;
  readings_.Add(s, b, t, run.value, run.signature);
  // Later lookups use b - 1, so the first test must bring the builds in number order. After it, t
  // must rise by one per run, because it divides the sums below.
  if (t == 1) result_.builds.push_back({{b, result_.settings.engines[b - 1]}, {}});
  BuildResult& build = result_.builds[b - 1];
  build.runs.push_back(run);
  build.row.average = static_cast<double>(static_cast<Extended>(s.sumPerf) / t);
  build.row.best = s.best;
  build.row.worst = s.worst;
  build.row.stdDev = static_cast<double>(s.stdDev);
  build.row.avgTimePerRun = static_cast<double>(s.sumTimePerRun / t);
  build.row.failedSig = tokens_.verify && s.failedSig;
  build.row.signature = run.signature;
  // Once a build falls short the flag stays false: a sum of 14 after test 2 settles it, even if
  // test 3 brings 22.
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

// Every compared pair has to reach the target; one without a verdict counts as not there yet, so
// the tests go on.
bool TExternProcThread::PrecisionReached() const {
  const RunSettings& s = result_.settings;
  if (!s.targetPrecisionPct || result_.rounds < RunSettings::kMinPrecisionRounds) return false;
  const int comparisons = ComparisonsOf(result_, s.allPairs);
  for (const BuildPair& pair : ComparedPairs(Builds(), s.allPairs)) {
    const auto verdict = VerdictOf(result_, pair, s.confidence, comparisons);
    if (!verdict || !verdict->verdict.TargetReached()) return false;
  }
  return true;
}

// Needs at least one engine, since it divides by the number of builds.
RunProgress TExternProcThread::Progress(int measured, int testsDone) {
  const RunSettings& s = result_.settings;
  int runs = 0;
  for (const BuildResult& b : result_.builds) runs += static_cast<int>(b.runs.size());
  const double seconds =
      testsBegun_ ? static_cast<double>(stopwatch_.ElapsedMilliseconds()) / 1000 : 0;
  // The runs that ended say which place of which round comes next.
  const int builds = Builds(), inRound = runs % builds;
  // With 3 builds, 7 runs give inRound 1 and round 3, so the second place of round 3 is next.
  // After 6 runs inRound is 0: 3 of 3 is shown, while the first place of round 3 is next.
  const int round = runs / builds + 1;
  const bool more = !s.concurrent && round <= s.tests;
  return {RunPhase::kTests,
          runs > 0 && inRound == 0 ? builds : inRound,
          builds,
          runs,
          testsDone,
          s.tests,
          testsBegun_ ? FormatSeconds(seconds, host_.format.decimalSeparator) + " secs" : kNoTime,
          seconds,
          measured,
          more ? RoundOrder(s, round)[static_cast<std::size_t>(inRound)] : 0};
}

void TExternProcThread::Report(const RunProgress& progress) {
  host_.handOff.Queue([&view = host_.view, progress] { view.Progress(progress); });
}

}  // namespace korrimet
