/*
 * Runs sbatch, squeue and scancel and turns their output and exit status into plain values. All
 * three go through one helper that finds the command on PATH, and the id that a submission returns
 * is what the other two take. No state is kept between calls.
 */
#include "cli/slurm_queue.h"

#include <sstream>

#include "cli/program_run.h"

namespace korrimet {
namespace {

ProgramOutput RunSlurmCommand(const std::string& name, const std::vector<std::string>& arguments) {
  const std::string program = FindOnPath(name);
  // A missing command looks like one that failed, with the reason as its error text, so callers
  // need no separate case.
  if (program.empty()) return {-1, "", "korrimet-cli slurm needs Slurm's " + name + " on PATH\n"};
  return CaptureProgram(program, arguments);
}

}  // namespace

std::optional<std::string> SubmitBatch(const std::string& script,
                                       const std::vector<std::string>& options, std::ostream& err) {
  // The script must come last: sbatch hands whatever follows it to the script as arguments.
  std::vector<std::string> arguments{"--parsable"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(script);
  const ProgramOutput sbatch = RunSlurmCommand("sbatch", arguments);
  // "ID" or "ID;CLUSTER"
  const std::string id = sbatch.out.substr(0, sbatch.out.find_first_of(";\n"));
  if (sbatch.status == 0 && !id.empty()) return id;
  err << sbatch.err;
  if (sbatch.err.empty()) err << "sbatch refused " << script << "\n";
  return std::nullopt;
}

std::optional<std::vector<QueuedTask>> QueuedTasks(const std::string& job) {
  // -r gives each array task its own line and -h drops the header, so a line reads "3 PD": array
  // index, then short state.
  const ProgramOutput squeue = RunSlurmCommand("squeue", {"-h", "-r", "-j", job, "-o", "%K %t"});
  // A job that has left the queue altogether is no longer known by its id.
  if (squeue.status != 0)
    return squeue.err.find("Invalid job id") != std::string::npos
               ? std::optional<std::vector<QueuedTask>>(std::vector<QueuedTask>{})
               : std::nullopt;
  std::vector<QueuedTask> tasks;
  std::istringstream in(squeue.out);
  for (std::string task, state; in >> task >> state;) {
    QueuedTask queued;
    // At most six digits keeps std::stoi in range; the "N/A" of a job that is no array becomes -1.
    const bool number =
        task.size() <= 6 && task.find_first_not_of("0123456789") == std::string::npos;
    queued.task = number ? std::stoi(task) : -1;
    queued.pending = state == "PD";
    tasks.push_back(queued);
  }
  return tasks;
}

bool CancelJobs(const std::vector<std::string>& jobs, std::ostream& err) {
  const ProgramOutput scancel = RunSlurmCommand("scancel", jobs);
  err << scancel.err;
  return scancel.status == 0;
}

}  // namespace korrimet
