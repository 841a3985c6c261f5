/*
 * Turns the command line into a SlurmOptions, or into a printed message and an exit code. CLI11
 * checks each option by itself, then the code checks what must come together, then the text bound
 * for the batch script, and last the run options, through the runner's own ParseOptions. With
 * --collect nothing is submitted, so neither a machine count nor run options are asked for.
 */
#include "cli/slurm_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "cli/cli_options.h"

namespace korrimet {
namespace {

constexpr const char* kDescription =
    "korrimet-cli slurm --machines K [--partition P] [--constraint C] [--time T]\n"
    "  [--folder DIR] [--sbatch-arg ARG]... [--no-wait] -- RUN-OPTIONS ENGINE...\n"
    "korrimet-cli slurm --collect DIR\n"
    "Runs the same comparison on K machines of a Slurm cluster: submits K runs of "
    "korrimet-cli RUN-OPTIONS ENGINE... as a job array, each run alone on its node (an "
    "exclusive node), and a last job that merges their documents, then waits for it and "
    "prints the merged verdict. The engines and this runner must be on a file system that "
    "every node sees.";

constexpr const char* kFooter =
    "Everything lands in the folder: the batch scripts (run.sh, merge.sh, to read or rerun\n"
    "with sbatch), and per run N its document run-N.json, its log run-N.log and its exit\n"
    "status run-N.status; the merge as merged.txt, merged.json, merged.md and, where\n"
    "korrimet-plot is installed, merged.png. Runs on the same node count as one machine.\n"
    "Ctrl+C while waiting asks Slurm to cancel the jobs (exit status 130).\n"
    "Exit status: 0 merged, 1 a run failed or nothing could be merged, 2 bad options or\n"
    "sbatch refused the jobs, 6 a file in the folder could not be written, 130 interrupted.";

// A value that cannot stand on a line of its own in the batch script.
std::string RefusedValue(const SlurmOptions& o) {
  // These values become "#SBATCH" lines, where a line break would end the directive and leave the
  // rest as a line of shell. A double quote would upset the quotes put around a value with blanks,
  // which are added without escaping. Blanks themselves are fine. Run options are not looked at,
  // as they are quoted for the shell instead.
  std::vector<std::string> values{o.partition, o.constraint, o.time};
  values.insert(values.end(), o.sbatchArgs.begin(), o.sbatchArgs.end());
  const bool bad = std::any_of(values.begin(), values.end(), [](const std::string& v) {
    return v.find_first_of("\n\r\"") != std::string::npos;
  });
  return bad ? "an sbatch option holds a line break or a double quote" : "";
}

// The run options that the runner would refuse, checked by the runner itself; those that
// this command sets for every run are refused here.
bool RunOptionsAccepted(const std::vector<std::string>& runOptions, int& exitCode) {
  // The runner's name goes first, in the place of the program name.
  std::vector<std::string> arguments{"korrimet-cli"};
  arguments.insert(arguments.end(), runOptions.begin(), runOptions.end());
  // The parsed result serves the check alone: the script gets the run options as they were typed.
  const auto options = ParseOptions(arguments, exitCode);
  if (!options) {
    if (exitCode == 0) exitCode = 2;  // a run's --help or --version submits nothing
    return false;
  }
  // The batch script adds a --json of its own for each run, named after its task, so one from the
  // user would compete with it.
  if (options->jsonFile.empty()) return true;
  std::cerr << "--json: each run writes its document into the folder\n";
  exitCode = 2;
  return false;
}

}  // namespace

std::optional<SlurmOptions> ParseSlurmOptions(const std::vector<std::string>& arguments,
                                              int& exitCode) {
  CLI::App app{kDescription, "korrimet-cli slurm"};
  app.allow_windows_style_options(false);
  app.footer(kFooter);
  SlurmOptions o;
  bool noWait = false;
  // The range is checked when the option is given, so the default 0 survives parsing and means
  // that --machines was left out.
  auto* machines = app.add_option("--machines", o.machines, "K, the number of runs (1 to 1000)")
                       ->option_text("K")
                       ->check(CLI::Range(SlurmOptions::kMinMachines, SlurmOptions::kMaxMachines));
  app.add_option("--partition", o.partition, "the partition to run in");
  app.add_option("--constraint", o.constraint, "the node features asked for, as sbatch's");
  app.add_option("--time", o.time, "each run's time limit, as sbatch's --time");
  app.add_option("--folder", o.folder,
                 "where the scripts and results go (new or empty); default a new folder "
                 "named after the start time")
      ->option_text("DIR");
  // One value per use: without this the vector option would also swallow the plain arguments that
  // follow it.
  app.add_option("--sbatch-arg", o.sbatchArgs, "one more sbatch option, repeatable")
      ->allow_extra_args(false);
  app.add_flag("--no-wait", noWait, "print the job ids and the folder, and return");
  auto* collect = app.add_option("--collect", o.collect,
                                 "print the merge of the runs in DIR, or merge what is there");
  collect->option_text("DIR");
  // CLI11 takes what follows "--" as positional, so the runner's dashed options land here instead
  // of being looked up among the options above.
  app.add_option("RUN-OPTIONS", o.runOptions,
                 "after --: the runner's options and engines, as for korrimet-cli");
  collect->excludes(machines);
  // Stopping at rend() - 1 leaves out "slurm", so arguments must hold at least that one. {"slurm",
  // "--machines", "4"} is passed as {"4", "--machines"}.
  try {
    // CLI11 takes the arguments after the command's name, the last first.
    app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend() - 1));
    // Neither can be marked as required in CLI11, since --collect does without both. Throwing
    // inside the try gives this error the same printing and exit code as CLI11's own.
    if (o.collect.empty() && (o.machines == 0 || o.runOptions.empty()))
      throw CLI::RequiredError("--machines and the run options after --");
  } catch (const CLI::ParseError& e) {
    // Prints the help or the error, and returns 0 for help alone.
    const int status = app.exit(e);
    // CLI11 has its own codes for errors, such as 106 for a missing option; they all become 2.
    exitCode = status == 0 ? 0 : 2;
    return std::nullopt;
  }
  o.wait = !noWait;
  if (const std::string refused = RefusedValue(o); !refused.empty()) {
    std::cerr << refused << "\nRun with --help for more information.\n";
    exitCode = 2;
    return std::nullopt;
  }
  // Comes last because it parses a second command line, which only a submission has. It sets
  // exitCode itself when it refuses.
  if (o.collect.empty() && !RunOptionsAccepted(o.runOptions, exitCode)) return std::nullopt;
  return o;
}

}  // namespace korrimet
