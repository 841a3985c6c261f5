// korrimet-cli: the test run of the desktop tool without a window, for servers.
#include "cli/cli_options.h"
#include "cli/merge_command.h"
#include "cli/resume_command.h"
#include "cli/saved_baselines.h"
#include "cli/slurm_command.h"
#include "cli/terminal.h"
#include "cli/test_run.h"
#include "text/program_arguments.h"

int main(int argc, char** argv) {
  const korrimet::Utf8Terminal terminal;
  const std::vector<std::string> arguments = korrimet::ProgramArguments(argc, argv);
  // A command counts only as the first argument, so an engine file called merge has to be given as
  // ./merge. Each command gets the list from its own name on, without the program's.
  if (arguments.size() > 1 && arguments[1] == "merge")
    return korrimet::RunMerge({arguments.begin() + 1, arguments.end()});
  if (arguments.size() > 1 && arguments[1] == "slurm")
    return korrimet::RunSlurm({arguments.begin() + 1, arguments.end()});
  if (arguments.size() > 1 && arguments[1] == "baselines")
    return korrimet::ListBaselines({arguments.begin() + 1, arguments.end()});
  if (arguments.size() > 1 && arguments[1] == "resume")
    return korrimet::RunResume({arguments.begin() + 1, arguments.end()});
  int exitCode = 0;
  auto options = korrimet::ParseOptions(arguments, exitCode);
  // A parse that succeeded had at least one ENGINE, so begin() + 1 is within the list. Without
  // options, exitCode is 0 after --help and 2 after a refusal.
  return options ? korrimet::RunTests(std::move(*options), {arguments.begin() + 1, arguments.end()})
                 : exitCode;
}
