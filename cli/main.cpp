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
#include "text/program_arguments.h"
#include "text/utf8_path.h"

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
    const std::filesystem::path path = Utf8Path(engine);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    engine = PathText(std::filesystem::absolute(path, ec).lexically_normal());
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

  const FormatSettings format = FormatSettings::FromEnvironment();
  HandOffQueue handOff;
  CliView view(std::cerr, ErrorIsTerminal(), options.run.confidence);
  TExternProcThread worker({handOff, view, format}, options.run);
  // Before any other thread starts, so that all inherit the mask; and gone before the
  // worker, so that a late interrupt never reaches a worker that no longer exists.
  InterruptWatch interrupts;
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
  const korrimet::Utf8Terminal terminal;
  const std::vector<std::string> arguments = korrimet::ProgramArguments(argc, argv);
  if (arguments.size() > 1 && arguments[1] == "merge")
    return korrimet::RunMerge({arguments.begin() + 1, arguments.end()});
  int exitCode = 0;
  auto options = korrimet::ParseOptions(arguments, exitCode);
  return options ? korrimet::Run(std::move(*options)) : exitCode;
}
