// korrimet-cli: the test run of the desktop tool without a window, for servers.
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "cli/cli_options.h"
#include "cli/cli_view.h"
#include "cli/run_outputs.h"
#include "run/extern_proc_thread.h"

namespace korrimet {
namespace {

enum ExitCode {
  kComplete = 0,
  kFailedRun = 1,
  kUsage = 2,
  kMissingEngine = 3,
  kError = 4,
  kInterrupted = 130
};

constexpr const char* kNoWarmupWarning =
    "You have disabled CPU warmup.  If TurboBoost or equivalent is\n"
    "not also disabled, the early stages of the testing will be\n"
    "SIGNIFICANTLY impacted.  Do you want to run without a CPU warmup?";

// Engines run by absolute path, so that the shell runs the file that was checked.
bool AllBuildsExist(std::vector<std::string>& engines) {
  for (auto& engine : engines) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(engine, ec)) return false;
    engine = std::filesystem::absolute(engine, ec).string();
  }
  return !engines.empty();
}

// Ctrl+C asks the worker to stop, as closing the window does. The signal is taken by a
// thread of its own, so the worker's stop request runs outside a signal handler.
class InterruptWatch {
 public:
  InterruptWatch() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  }
  ~InterruptWatch() {
    if (!thread_.joinable()) return;
    closing_ = true;
    pthread_kill(thread_.native_handle(), SIGINT);
    thread_.join();
  }
  void Watch(TExternProcThread& worker) {
    thread_ = std::thread([this, &worker] {
      int sig;
      while (sigwait(&signals_, &sig) == 0 && !closing_) {
        interrupted_ = true;
        worker.RequestStop();
      }
    });
  }
  bool Interrupted() const { return interrupted_; }

 private:
  sigset_t signals_;
  std::atomic<bool> closing_{false};
  std::atomic<bool> interrupted_{false};
  std::thread thread_;
};

int Run(CliOptions options) {
  if (!AllBuildsExist(options.run.engines)) {
    std::cerr << "Not all build(s) could be found.\n";
    return kMissingEngine;
  }
  if (!options.run.warmup) std::cerr << kNoWarmupWarning << "\n";

  InterruptWatch interrupts;  // before any other thread starts, so all inherit the mask
  const FormatSettings format = FormatSettings::FromEnvironment();
  HandOffQueue handOff;
  CliView view(std::cerr, ::isatty(STDERR_FILENO));
  TExternProcThread worker({handOff, view, format}, options.run);
  interrupts.Watch(worker);
  worker.Start();
  handOff.RunUntil([&] { return view.Ended(); });
  worker.Wait();
  view.FinishProgress();

  const RunResult& result = worker.Result();
  if (result.ending == RunEnding::kError) std::cerr << result.message << "\n";
  const bool written = WriteRunOutputs(options, result, format, std::cout, std::cerr);
  if (result.ending == RunEnding::kError || !written) return kError;
  if (interrupts.Interrupted()) return kInterrupted;
  return result.Complete() ? kComplete : kFailedRun;
}

}  // namespace
}  // namespace korrimet

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = korrimet::ParseOptions(argc, argv, exitCode);
  return options ? korrimet::Run(std::move(*options)) : exitCode;
}
