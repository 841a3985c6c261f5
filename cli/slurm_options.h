#pragma once

// The command line of korrimet-cli slurm: where and how the runs are submitted, and the
// runner's own options for each run.
#include <optional>
#include <string>
#include <vector>

namespace korrimet {

struct SlurmOptions {
  static constexpr int kMinMachines = 1;
  static constexpr int kMaxMachines = 1000;

  int machines = 0;
  std::string partition, constraint, time;  // empty: Slurm's own default
  std::string folder;                       // empty: a new one named after the start time
  std::vector<std::string> sbatchArgs;      // more sbatch options, one argument each
  bool wait = true;
  std::string collect;                  // with --collect: the folder; nothing is submitted
  std::vector<std::string> runOptions;  // after "--": the runner's options and engines
};

// The options from the arguments ("slurm" first), or nullopt with exitCode set: 0 after
// --help, 2 after a usage error, which is printed. The run options are checked with the
// runner's own option check.
std::optional<SlurmOptions> ParseSlurmOptions(const std::vector<std::string>& arguments,
                                              int& exitCode);

}  // namespace korrimet
