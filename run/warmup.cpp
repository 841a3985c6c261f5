// The unmeasured passes before the tests, so that the processor's automatic overclocking
// has settled before the first reading. Capped at about a minute.
#include <cmath>

#include "run/engine_command.h"
#include "run/extern_proc_thread.h"

namespace korrimet {
namespace {

constexpr std::int64_t kWarmupCapMs = 60000;

struct WarmupState {
  std::atomic<int> CountI2{0};  // loop
  std::atomic<int> CountI{0};   // build
  int WarmupLoops = 1;
};

int WarmupLoopsFor(int builds) {
  return builds >= 6 ? 1 : static_cast<int>(std::nearbyint(8.0 / builds));
}

}  // namespace

void TExternProcThread::WarmupCPU() {
  auto state = std::make_shared<WarmupState>();
  state->WarmupLoops = WarmupLoopsFor(Builds_);
  RunView& view = host_.view;
  const int builds = Builds_;

  host_.handOff.Queue([state, builds, &view] {
    view.SetBuildProgress(0);
    view.SetBuildProgressMax(state->WarmupLoops == 1 ? builds : state->WarmupLoops);
    view.SetBuildLabel("Warmup");
  });
  MyStopWatch.Start();
  const auto stopNow = [this] {
    return Terminated() || MyStopWatch.ElapsedMiliseconds() > kWarmupCapMs;
  };
  for (int loop = 1; loop <= state->WarmupLoops && !stopNow(); ++loop) {
    state->CountI2 = loop;
    for (int b = 1; b <= Builds_ && !stopNow(); ++b) {
      state->CountI = b;
      std::int64_t perf = 0, sig = 0;
      RunEngine(EngineCommand(TestEngines[b - 1], FCommandLine), perf, sig);
      host_.handOff.Queue([state, &view] {
        view.SetBuildProgress(state->WarmupLoops == 1 ? state->CountI.load()
                                                      : state->CountI2.load());
      });
    }
  }
  MyStopWatch.Stop();
  host_.handOff.Queue([builds, &view] {
    view.SetBuildProgress(0);
    view.SetBuildProgressMax(builds);
    view.SetBuildLabel("Builds Progress");
  });
}

}  // namespace korrimet
