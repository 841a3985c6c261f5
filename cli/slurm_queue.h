#pragma once

// Slurm's own commands, run directly: sbatch to submit, squeue to see what is queued,
// scancel to cancel. There is no accounting database to rely on: a job that has left the
// queue has ended.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korrimet {

// Submits the script with the options before it; the job's id, or nullopt with sbatch's
// message on err.
std::optional<std::string> SubmitBatch(const std::string& script,
                                       const std::vector<std::string>& options, std::ostream& err);

struct QueuedTask {
  int task = -1;  // the array task; -1 for a job that is no array
  bool pending = false;
};

// The tasks of the job still in the queue; nullopt when squeue could not say.
std::optional<std::vector<QueuedTask>> QueuedTasks(const std::string& job);

// Asks Slurm to cancel the jobs; false, with scancel's message on err, when it refused.
bool CancelJobs(const std::vector<std::string>& jobs, std::ostream& err);

}  // namespace korrimet
