#pragma once

// Waiting for the runs of korrimet-cli slurm and their merge, with how many runs are
// pending, running and done on err: one line rewritten on a terminal, a line per change
// otherwise.
#include <optional>
#include <ostream>
#include <string>

#include "cli/slurm_collect.h"

namespace korrimet {

struct RunCounts {
  int pending = 0, running = 0, done = 0;
};

// From the queue and the exit-status files: a run that has left the queue is done, with
// its exit status or without. nullopt when squeue could not say.
std::optional<RunCounts> CountRuns(const std::string& folder, const SlurmJobs& jobs);

// Waits until the merging job has left the queue; false when Ctrl+C came first.
bool WaitForSlurmRuns(const std::string& folder, const SlurmJobs& jobs, std::ostream& err);

}  // namespace korrimet
