// korrimet-cli: the test run of the desktop tool without a window, for servers.
#include <filesystem>
#include <iostream>

#include "cli/cli_options.h"
#include "cli/cli_view.h"
#include "cli/interrupt_watch.h"
#include "cli/merge_command.h"
#include "cli/run_outputs.h"
#include "cli/terminal.h"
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

// The window's question, as a warning: nothing here can answer it.
constexpr const char* kNoWarmupWarning =
    "Warning: you have disabled CPU warmup.  If TurboBoost or equivalent is\n"
    "not also disabled, the early stages of the testing will be\n"
    "SIGNIFICANTLY impacted.";

// Engines run by absolute, normal path, so that the shell runs the file that was checked
// and the reports name it plainly.
bool AllBuildsExist(std::vector<std::string>& engines) {
  for (auto& engine : engines) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(engine, ec)) return false;
    engine = std::filesystem::absolute(engine, ec).lexically_normal().string();
  }
  return !engines.empty();
}

int Run(CliOptions options) {
  std::optional<RunDocument> baseline;
  if (!options.baseline.empty()) {
    std::string error;
    baseline = LoadBaseline(options.baseline, error);
    if (!baseline) {
      std::cerr << error << "\n";
      return kUsage;
    }
  }
  if (!AllBuildsExist(options.run.engines)) {
    std::cerr << "Not all build(s) could be found.\n";
    return kMissingEngine;
  }
  if (!options.run.warmup) std::cerr << kNoWarmupWarning << "\n";

  InterruptWatch interrupts;  // before any other thread starts, so all inherit the mask
  const FormatSettings format = FormatSettings::FromEnvironment();
  HandOffQueue handOff;
  CliView view(std::cerr, ErrorIsTerminal(), options.run.confidence);
  TExternProcThread worker({handOff, view, format}, options.run);
  interrupts.Watch(worker);
  worker.Start();
  handOff.RunUntil([&] { return view.Ended(); });
  worker.Wait();
  view.FinishProgress();

  const RunResult& result = worker.Result();
  if (result.ending == RunEnding::kError) std::cerr << result.message << "\n";
  const bool written = WriteRunOutputs(options, result, baseline ? &*baseline : nullptr, format,
                                       std::cout, std::cerr);
  if (result.ending == RunEnding::kError || !written) return kError;
  if (interrupts.Interrupted()) return kInterrupted;
  return result.Complete() ? kComplete : kFailedRun;
}

}  // namespace
}  // namespace korrimet

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "merge") return korrimet::RunMerge(argc - 1, argv + 1);
  int exitCode = 0;
  auto options = korrimet::ParseOptions(argc, argv, exitCode);
  return options ? korrimet::Run(std::move(*options)) : exitCode;
}
