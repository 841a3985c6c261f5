// The unmeasured passes before the tests, so that the processor's automatic overclocking
// has settled before the first reading. Capped at about a minute. The first pass checks
// that every build prints the tokens, so that a wrong one ends the run at once rather than
// after the whole warm-up.
#include <cmath>

#include "run/extern_proc_thread.h"

namespace korrimet {
namespace {

constexpr std::int64_t kWarmupCapMs = 60000;

// The counters that the queued progress hand-offs read while the worker moves on.
struct WarmupState {
  std::atomic<int> loop{0};
  std::atomic<int> build{0};
  std::atomic<int> runs{0};
  int loops = 1;
};

int WarmupLoopsFor(int builds) {
  return builds >= 6 ? 1 : static_cast<int>(std::nearbyint(8.0 / builds));
}

}  // namespace

bool TExternProcThread::WarmupCPU() {
  const auto failed = [this](int b, const Measurement& m) {
    Fail(b, 0, m);
    return false;
  };
  const RunSettings& settings = result_.settings;
  const int builds = Builds();
  auto state = std::make_shared<WarmupState>();
  state->loops = WarmupLoopsFor(builds);
  // With one loop the bar counts builds, with several it counts loops.
  const int steps = state->loops == 1 ? builds : state->loops;
  RunProgress progress = Progress(0, 0);
  progress.phase = RunPhase::kWarmup;
  progress.steps = steps;
  Report(progress);

  stopwatch_.Start();
  const auto stopNow = [this] {
    return StopRequested() || stopwatch_.ElapsedMilliseconds() > kWarmupCapMs;
  };
  const auto report = [&] {
    host_.handOff.Queue([state, progress, &view = host_.view]() mutable {
      progress.step = state->loops == 1 ? state->build.load() : state->loop.load();
      progress.runs = state->runs.load();
      view.Progress(progress);
    });
  };
  for (int loop = 1; loop <= state->loops && !stopNow(); ++loop) {
    state->loop = loop;
    if (settings.concurrent) {  // a whole pass at once, as the tests will run
      const std::vector<Measurement> round = MeasureRound(loop);
      for (int b = 1; b <= builds && loop == 1; ++b)
        if (!round[b - 1].usable) return failed(b, round[b - 1]);
      state->build = builds;
      state->runs += builds;
      report();
      continue;
    }
    for (int b = 1; b <= builds && !stopNow(); ++b) {
      state->build = b;
      const Measurement m = Measure(b);  // its reading is not used
      if (loop == 1 && !m.usable) return failed(b, m);
      ++state->runs;
      report();
    }
  }
  stopwatch_.Stop();
  Report(Progress(0, 0));
  return true;
}

}  // namespace korrimet
