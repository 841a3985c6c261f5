#include "run/extern_proc_thread.h"

#include "run/command_output.h"
#include "run/engine_command.h"

namespace korrimet {

// The state that hand-offs read; it lives until the last of them has run.
struct TExternProcThread::SharedState {
  TExternProcThread* Self;
  std::vector<BuildStats> Stats;
  std::int64_t SigValue = 0;
  Extended FValue = 0;
};

TExternProcThread::TExternProcThread(RunHost host, const std::vector<std::string>& engineLst,
                                     std::string afCommandLine, std::string aPToken,
                                     std::string aSToken, int aTests, bool aVerify, bool aWarmup)
    : host_(std::move(host)),
      TestEngines(engineLst),
      FCommandLine(std::move(afCommandLine)),
      tokens_{std::move(aPToken), std::move(aSToken), aVerify},
      Warmup(aWarmup),
      Builds_(static_cast<int>(engineLst.size())),
      Tests_(aTests),
      MyStopWatch(false, host_.format, host_.clock) {}

TExternProcThread::~TExternProcThread() {
  if (thread_.joinable()) {
    Terminate();
    thread_.join();
  }
}

void TExternProcThread::SetOnTerminate(std::function<void(TExternProcThread&)> handler) {
  onTerminate_ = std::move(handler);
}

void TExternProcThread::Start() {
  thread_ = std::thread([this] { Body(); });
}

void TExternProcThread::Terminate() {
  stop_->Request();
}

void TExternProcThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void TExternProcThread::Body() {
  try {
    Execute();
  } catch (...) {
    fatalException_ = std::current_exception();
    host_.view.Done() = true;
  }
  finished_ = true;
  host_.handOff.Queue([this] {
    if (onTerminate_) onTerminate_(*this);
  });
}

void TExternProcThread::Execute() {
  host_.handOff.Queue([&view = host_.view] { view.Done() = false; });
  StartExternalProcess();
}

void TExternProcThread::EndEarly() {
  MyStopWatch.Stop();
  host_.view.Done() = true;
}

bool TExternProcThread::RunEngine(const std::string& engineCommand, std::int64_t& perfValue,
                                  std::int64_t& sigValue) {
  const std::string output = GetCommandOutput(engineCommand, CurrentDirectory());
  if (Terminated()) return false;
  return ScanOutput(output, tokens_, perfValue, sigValue);
}

void TExternProcThread::StartExternalProcess() {
  auto state = std::make_shared<SharedState>();
  state->Self = this;
  RunView& view = host_.view;
  host_.handOff.Queue([&view] { view.SetTimeCaption("0.0 secs"); });
  if (Warmup) WarmupCPU();

  RunReadings readings(Builds_, Tests_, tokens_.verify);
  state->Stats.assign(Builds_, BuildStats{});
  MyStopWatch.Start();

  for (int t = 1; t <= Tests_; ++t) {
    if (Terminated()) return EndEarly();
    for (int b = 1; b <= Builds_; ++b) {
      if (Terminated()) return EndEarly();
      std::int64_t x = 0;
      if (!RunEngine(EngineCommand(TestEngines[b - 1], FCommandLine), x, state->SigValue)) {
        if (!Terminated())
          host_.handOff.Synchronize([&view] { view.ShowMessage(kFailedRunMessage); }, stop_);
        return EndEarly();
      }
      readings.Add(state->Stats[b - 1], b, t, x, state->SigValue);
      if (!PerRunDisplay(state, b, t, x)) return EndEarly();
    }
    if (!host_.handOff.Synchronize([&view, t] { view.SetTestsProgress(t); }, stop_))
      return EndEarly();
  }
  MyStopWatch.Stop();

  if (Builds_ > 2 && Tests_ > 2) {
    state->FValue = readings.OmnibusF();
    if (!(state->FValue >= 0) &&
        !host_.handOff.Synchronize([&view] { view.ShowMessage(kNegativeFMessage); }, stop_))
      return EndEarly();
  }
  host_.handOff.Queue([state, &view] {
    view.SetOmnibusFValue(state->FValue);
    view.SetTimeCaption(state->Self->MyStopWatch.Elapsed() + " secs");
    view.Done() = true;
    view.ConfidenceRGClick();
  });
}

bool TExternProcThread::PerRunDisplay(const std::shared_ptr<SharedState>& state, int b, int t,
                                      std::int64_t x) {
  return host_.handOff.Synchronize(
      [this, state, b, t, x] {
        RunView& view = host_.view;
        view.RecordReading(b, t, x);
        const BuildStats& s = state->Stats[b - 1];
        view.SetBuildProgress(b);
        view.SetTimeCaption(MyStopWatch.Elapsed() + " secs");
        if (t == 1) {
          view.AppendRow({b, TestEngines[b - 1], static_cast<double>(s.SumPerf), s.Best, s.Worst,
                          static_cast<double>(s.StdDev), static_cast<double>(s.SumTimePerRun),
                          tokens_.verify && s.FailedSig, state->SigValue});
          return;
        }
        const RowUpdate values{static_cast<double>(static_cast<Extended>(s.SumPerf) / t),
                               s.Best,
                               s.Worst,
                               static_cast<double>(s.StdDev),
                               static_cast<double>(s.SumTimePerRun / t),
                               s.FailedSig,
                               state->SigValue};
        view.UpdateRow(b, values, tokens_.verify);
        view.SetRunLengthOK(view.RunLengthOK() && s.SumTimePerRun > 15.0L);
      },
      stop_);
}

}  // namespace korrimet
