#pragma once

// The batch scripts that korrimet-cli slurm writes into its folder and submits: one for the
// job array of runs, one for the job that merges them. The user can read them and submit
// them again with sbatch.
#include <string>
#include <vector>

#include "cli/slurm_options.h"

namespace korrimet {

struct SlurmJob {
  SlurmOptions options;
  std::string folder;   // absolute
  std::string workDir;  // where the runs start, so that relative engine paths hold
  std::string runner;   // this runner, by absolute path
};

// The names of the files in the folder.
std::string RunScriptName();
std::string MergeScriptName();
std::string RunFileName(int task, const std::string& extension);  // "run-3.json"

// text in single quotes for the POSIX shell, whatever it holds.
std::string ShellQuoted(const std::string& text);

// Why the folder or the working folder cannot stand in a batch script; empty when they can.
std::string RefusedScriptPath(const SlurmJob& job);

// The array's script: each task runs the runner with the run options, writing its document
// and its exit status into the folder.
std::string RunScript(const SlurmJob& job);

// The merging job's script: it merges anew what the runs left (korrimet-cli slurm --collect).
std::string MergeScript(const SlurmJob& job);

}  // namespace korrimet
